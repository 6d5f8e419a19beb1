/*
 * Computes row sizes by measuring the text as wrapped to the viewport's current width.
 */
#include "ui/widgets/WrappingDelegate.h"

#include <QAbstractItemView>

WrappingDelegate::WrappingDelegate(QAbstractItemView& view) : QStyledItemDelegate(&view), m_view(view) {}

QSize WrappingDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The style wraps only within a known width.
    QStyleOptionViewItem wrapped = option;
    wrapped.rect.setWidth(m_view.viewport()->width());
    wrapped.features |= QStyleOptionViewItem::WrapText;
    const QSize hint = QStyledItemDelegate::sizeHint(wrapped, index);
    // A word too long to break can exceed the viewport: a hint 500 wide in a viewport of 300
    // becomes 300.
    return {std::min(hint.width(), m_view.viewport()->width()), hint.height()};
}
