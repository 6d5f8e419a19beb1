#pragma once

#include <QObject>

// Quits the application once its first window has been exposed and painted. Start-up timings
// run a program with ORVANE_EXIT_AFTER_FIRST_FRAME=1 and measure it from spawn to exit.
class FirstFrameExit : public QObject
{
public:
    // Watches the application's windows when the environment asks for it; does nothing otherwise.
    static void installIfRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
