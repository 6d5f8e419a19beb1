#include "app/CommandLine.h"
#include "app/FirstFrameExit.h"
#include "app/Screenshot.h"
#include "profile/NativePath.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#include <QApplication>
#include <QDebug>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstFrameExit::installIfRequested();

    const QString debugSwitch = u"/DEBUG"_s;
    const QStringList arguments = NativePath::arguments(argc, argv);
    const bool DebugMode = CommandLine::IsParamPresent(debugSwitch, arguments);
    const QString title = CommandLine::applicationTitle(DebugMode);

    QStringList ignored;
    const QString profile = CommandLine::profileArgument(debugSwitch, arguments, &ignored);
    for (const QString& argument : ignored)
        qWarning().noquote() << u"Ignoring '%1': no such file, and the only switch is %2."_s.arg(argument, debugSwitch);

    TOrvaneForm form(title, DebugMode, profile);
    auto* about = new TAboutBoxForm(title, &form);
    form.setAboutBox(about);
    form.show();

    if (const QString shot = qEnvironmentVariable("ORVANE_SCREENSHOT"); !shot.isEmpty())
        scheduleScreenshot(form, shot);
    return app.exec();
}
