#pragma once

#include <QObject>

class QAbstractItemView;
class QLabel;

// Says in the check list's place, while the filter shows none of its rows, that no achievement
// matches; a screen reader hears the same as the list's description.
class NoMatchNote : public QObject
{
public:
    explicit NoMatchNote(QAbstractItemView& view);

    // Shown for the filter text `filter` while `noneShown`, else hidden.
    void show(bool noneShown, const QString& filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QAbstractItemView& m_view;
    QLabel* m_label;
};
