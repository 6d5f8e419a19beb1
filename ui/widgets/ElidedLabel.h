#pragma once

#include <QLabel>

// A one-line label that gives way when room is short: it asks only for a few letters, and shows its
// text shortened in the middle, whole in its tooltip, where the text is wider than the label. A
// screen reader reads the whole text. For long paths in the status bar, which would otherwise
// widen the window past a small (or scaled) screen.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
