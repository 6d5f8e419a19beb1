#include "app/EditorArguments.h"
#include "app/FirstFrameExit.h"
#include "app/Screenshot.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#include "BuildInfo.h"

#include <QApplication>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const QString info = EditorArguments::infoText(rawArguments, QStringLiteral(ORVANE_VERSION)); !info.isEmpty()) {
        std::fputs(info.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    // Wayland compositors find the window's icon and menu entry through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    FirstFrameExit::installIfRequested();

    const QString debugSwitch = u"/DEBUG"_s;
    const QStringList arguments = QCoreApplication::arguments();
    const bool DebugMode = EditorArguments::IsParamPresent(debugSwitch, arguments);
    const QString title = EditorArguments::applicationTitle(DebugMode);

    TOrvaneForm form(title, DebugMode, EditorArguments::profileArgument(debugSwitch, arguments));
    auto* about = new TAboutBoxForm(title, &form);
    form.setAboutBox(about);
    form.show();

    if (const QString shot = qEnvironmentVariable("ORVANE_SCREENSHOT"); !shot.isEmpty())
        scheduleScreenshot(form, shot);
    return app.exec();
}
