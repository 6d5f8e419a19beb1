#include "ui/DataGrid.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// A null cell of an integer column is edited as text; text that is no 32-bit integer is
// reported instead of being dropped without a word.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* line = qobject_cast<const QLineEdit*>(editor);
        if (!line) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        if (!model->setData(index, line->text()))
            emit m_grid->valueRefused(line->text());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A message box or a menu taking the focus is not the user leaving the cell: the text
        // stays pending in it.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid* m_grid;
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new GridDelegate(this));
}

EditResult DataGrid::commitOpenEditor()
{
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return {};
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
        if (!model()->setData(currentIndex(), line->text()))
            return EditResult::invalidValue(line->text());
        return {};
    }
    commitData(editor);
    return {};
}
