#pragma once

class ListWidth;
class QMainWindow;

// Keeps the main window on its screen: bounded to the screen's available area and centred there,
// and grown, as far as the screen allows, where its texts or the list's names need more room.
class WindowFit
{
public:
    WindowFit(QMainWindow& window, ListWidth& listWidth) : m_window(window), m_listWidth(listWidth) {}

    // Bounds the window to the screen's available area and centres it there, frame included.
    void fitToScreen();
    // Grows the window for the room its content asks for, and with `fitList` for the list's names.
    void growForContent(bool fitList);

private:
    QMainWindow& m_window;
    ListWidth& m_listWidth;
};
