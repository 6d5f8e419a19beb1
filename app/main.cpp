#include "app/EditorArguments.h"
#include "app/FirstFrameExit.h"
#include "app/Screenshot.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstFrameExit::installIfRequested();

    const QString debugSwitch = u"/DEBUG"_s;
    const QStringList arguments = QCoreApplication::arguments();
    const bool DebugMode = EditorArguments::IsParamPresent(debugSwitch, arguments);
    const QString title = EditorArguments::applicationTitle(DebugMode);

    TOrvaneForm form(title, DebugMode, EditorArguments::profileArgument(debugSwitch, arguments));
    auto* about = new TAboutBoxForm(title, &form);
    form.setAboutBox(about);
    form.show();

    if (const QString shot = qEnvironmentVariable("ORVANE_SCREENSHOT"); !shot.isEmpty()) {
        stageScreenshot(form);
        scheduleScreenshot(form, shot);
    }
    return app.exec();
}
