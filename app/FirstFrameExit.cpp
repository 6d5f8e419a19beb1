#include "app/FirstFrameExit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

void FirstFrameExit::installIfRequested()
{
    if (qEnvironmentVariableIntValue("ORVANE_EXIT_AFTER_FIRST_FRAME") != 1)
        return;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstFrameExit(app));
}

bool FirstFrameExit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Expose || !watched->isWindowType() || !static_cast<QWindow*>(watched)->isExposed())
        return false;
    QCoreApplication::instance()->removeEventFilter(this);
    // The filter runs before the window handles the expose; quit only after its paint, including
    // a repaint the expose may have posted.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return false;
}
