#include "app/EditorArguments.h"
#include "app/FirstFrameExit.h"
#include "app/Screenshot.h"
#include "app/ScreenshotOfBox.h"
#include "app/WineFonts.h"
#include "storage/NativePath.h"
#include "ui/ErrorReport.h"
#include "ui/TOrvaneForm.h"
#include "ui/WindowMemory.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QDebug>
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

    useFreeTypeUnderWine();
    QApplication app(argc, argv);
    // Names the player's data folder, where the copy of the demo profile goes.
    QCoreApplication::setApplicationName(u"orvane-profile-editor"_s);
    // Wayland compositors find the window's icon and menu entry through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(ORVANE_APP_ID));
    FirstFrameExit::installIfRequested();

    const QString debugSwitch = u"/DEBUG"_s;
    const QStringList arguments = NativePath::arguments(argc, argv);
    const bool DebugMode = EditorArguments::IsParamPresent(debugSwitch, arguments);
    const QString title = EditorArguments::applicationTitle(DebugMode);

    QStringList ignored;
    const QString profile = EditorArguments::profileArgument(debugSwitch, arguments, &ignored);
    for (const QString& argument : ignored)
        qWarning().noquote() << u"Ignoring '%1': no such file, and the only switch is %2."_s.arg(argument, debugSwitch);

    // A box shown while the window starts, such as a load's error, would otherwise wait for an
    // answer that never comes.
    const QString shot = qEnvironmentVariable("ORVANE_SCREENSHOT");
    const ScreenshotOfBox* boxes = shot.isEmpty() ? nullptr : ScreenshotOfBox::install(shot);
    // A picture for the documentation or a test shows the window as designed, whatever a player
    // chose on this machine.
    if (!shot.isEmpty())
        WindowMemory::forgetAll();

    // Nothing that goes wrong reaches the player as the system's own words, also not while the
    // window is made; the event loop's handlers guard themselves.
    try {
        TOrvaneForm form(title, DebugMode, profile);
        form.show();

        if (boxes) {
            if (boxes->ended())
                return ScreenshotOfBox::ExitStatus;
            stageScreenshot(form);
            if (const QSize size = screenshotSize(qEnvironmentVariable("ORVANE_SCREENSHOT_SIZE")); size.isValid())
                form.resize(size);
            scheduleScreenshot(form, shot);
        }
        return app.exec();
    } catch (...) {
        ErrorReport::show(nullptr, ErrorReport::currentExceptionText());
        return 1;
    }
}
