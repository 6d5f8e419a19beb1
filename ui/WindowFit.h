#pragma once

class ListWidth;
class QListView;
class QMainWindow;

// Keeps the main window on its screen: bounded to the screen's available area and centred there,
// and grown, as far as the screen allows, where its texts or the list's names need more room.
class WindowFit
{
public:
    WindowFit(QMainWindow& window, ListWidth& listWidth) : m_window(window), m_listWidth(listWidth) {}

    // Before the window is first shown: where it was when last closed, or on a first start most
    // of the screen's height and a width in proportion, but no taller than `list` needs to show
    // every achievement; then bounded to the screen.
    void open(const QListView& list);
    // Bounds the window to the screen's available area, frame included. A window that opened
    // where it was last closed moves only as far as it must to lie inside; others are centred.
    void fitToScreen();
    // Grows the window for the room its content asks for, and with `fitList` for the list's names.
    void growForContent(bool fitList);

private:
    void useScreen(const QListView& list);

    QMainWindow& m_window;
    ListWidth& m_listWidth;
    bool m_remembered = false;
};
