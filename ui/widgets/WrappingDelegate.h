#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Lays a list's rows out as wrapped text as wide as the list's viewport: a long line takes more
// lines instead of a sideways scroll. The view relays its rows out when it resizes.
class WrappingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WrappingDelegate(QAbstractItemView& view);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemView& m_view;
};
