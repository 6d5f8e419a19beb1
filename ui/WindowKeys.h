#pragma once

#include <QObject>

class QAction;
class QMainWindow;

// The main window's keys beyond the design's own: the platform's Quit and Close beside Ctrl+X for
// Exit, F10 to open the menu bar, and the window's Undo and Redo from every field.
class WindowKeys : public QObject
{
public:
    struct Actions
    {
        QAction& exit;
        QAction& undo;
        QAction& redo;
    };

    WindowKeys(QMainWindow& window, Actions actions);
};
