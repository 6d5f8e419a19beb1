#pragma once

#include <QItemDelegate>

// Moves values between the achievement table and the detail controls through each control's
// USER property, nulls included (the stock delegate turns a null into the property type's
// default). Read-only controls never write back.
class FieldDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
