/*
 * Paints the label's text elided to the current width on each repaint, leaving text() whole, and
 * keeps the tooltip in step with what was cut.
 */
#include "ui/widgets/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    // Room for two ellipses and a slash plus the margins, so a layout can shrink the label below
    // its text's width.
    return {fontMetrics().horizontalAdvance(u"\u2026/\u2026"_s) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/)
{
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    // The whole text is a hover away only while it does not show.
    const QString tip = shown == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
    QPainter painter(this);
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
