/*
 * Copies values between a model index and an editor's USER property as plain QVariants, skipping
 * editors that have none.
 */
#include "ui/widgets/FieldDelegate.h"

#include <QMetaProperty>
#include <QWidget>

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QMetaProperty property = editor->metaObject()->userProperty();
    if (property.isValid())
        property.write(editor, index.data(Qt::EditRole));
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QMetaProperty property = editor->metaObject()->userProperty();
    // An editor without a readOnly property yields an invalid QVariant, which reads as false, so
    // it does write back.
    if (!property.isValid() || editor->property("readOnly").toBool())
        return;
    model->setData(index, property.read(editor), Qt::EditRole);
}
