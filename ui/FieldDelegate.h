#pragma once

#include <QItemDelegate>

// Moves values between the achievement table and the detail controls through each control's
// USER property, nulls included (the stock delegate turns a null into the property type's
// default). Read-only controls never write back. While held, the controls keep what they show,
// so that committing one control cannot overwrite what is still pending in another.
class FieldDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    void setHeld(bool held) { m_held = held; }

private:
    bool m_held = false;
};
