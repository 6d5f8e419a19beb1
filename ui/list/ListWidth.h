#pragma once

class QListView;
class QSplitter;
class QWidget;

// The check list's width fitted to its names: the splitter gives the list's panel room for the
// longest name, up to half of the splitter, never less than the panel's minimum.
class ListWidth
{
public:
    // Once the window is laid out: only then are the splitter's room and the panel's frame known.
    static void fitListToNames(QSplitter& splitter, const QWidget& panel, const QListView& list);
    // The width the widest of a list's rows asks for, tick and icon included.
    static int widestRow(const QListView& view);
};
