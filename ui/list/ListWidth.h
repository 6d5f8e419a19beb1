#pragma once

#include <QObject>

class QListView;
class QSplitter;
class QWidget;

// The check list's width fitted to its names: the splitter gives the list's panel room for the
// longest name, never less than the panel's minimum. Up to half of the splitter is the list's;
// where the longest name needs more (Russian ones do at any scale), the window is to grow by the
// difference, and the list takes the new room once the splitter has it.
class ListWidth : public QObject
{
public:
    ListWidth(QSplitter& splitter, QWidget& panel, QListView& list);

    // Once the window is laid out: only then are the splitter's room and the panel's frame known.
    // Returns how much wider the window is to grow for the longest name, at most `roomToGrow`.
    int fit(int roomToGrow);
    // The width the widest of a list's rows asks for, tick and icon included.
    static int widestRow(const QListView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width the list's panel asks for when its widest row is `widest` wide.
    int wantedWidth(int widest) const;
    // Gives the list `wanted` of the splitter's room, within the panel's minimum and its half.
    void share(int wanted);

    QSplitter& m_splitter;
    QWidget& m_panel;
    QListView& m_list;
    // What the other side of the splitter keeps: its half from before the window grew.
    int m_otherKeeps = 0;
    bool m_growing = false;
    // The widest row as fit() measured it, which the growth it asked for shares out: the names
    // stay the same in between, and laying them out is the costly part.
    int m_widest = 0;
};
