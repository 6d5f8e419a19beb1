// An empty main window: what start-up costs with nothing of the editor in it.
#include "app/FirstFrameExit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstFrameExit::installIfRequested();
    QMainWindow window;
    window.show();
    return QApplication::exec();
}
