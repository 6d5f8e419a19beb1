#pragma once

#include <QObject>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// The filter's keys: Ctrl+F goes to the filter from anywhere in the window while it is shown; in
// it, Esc clears it and goes back to the list, Down and Enter go into the list. Letters typed in
// the list start the filter over with them, so that typing finds as the filter finds (any word of
// a name, any case, "е" for "ё") rather than the view's own search by the start of a name.
class FilterKeys : public QObject
{
public:
    FilterKeys(QWidget& window, QLineEdit& filter, QWidget& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A letter typed in the list goes to the filter in place of its text; true when taken.
    bool typedInList(QKeyEvent& key);

    QLineEdit& m_filter;
    QWidget& m_list;
};
