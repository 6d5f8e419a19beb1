#pragma once

#include <QObject>

class QEvent;
class QLineEdit;
class QWidget;

// The filter's keys: Ctrl+F goes to the filter from anywhere in the window while it is shown; in
// it, Esc clears it and goes back to the list, Down and Enter go into the list.
class FilterKeys : public QObject
{
public:
    FilterKeys(QWidget& window, QLineEdit& filter, QWidget& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit& m_filter;
    QWidget& m_list;
};
