#include "ui/widgets/DataGrid.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Every cell is edited as text, also one that holds a number: a spin box would put its old value
// back when emptied, where the empty text stores null. Text that is no 32-bit integer is reported
// instead of being dropped without a word.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        return line;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(index.data(Qt::EditRole).toString());
    }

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

DataGrid* DataGrid::inPanel(QBoxLayout& layout, QWidget& panel, QWidget& tabAfter, AchievementTable& table)
{
    auto* grid = new DataGrid(layout.parentWidget());
    grid->setObjectName(QStringLiteral("gData"));
    layout.insertWidget(layout.indexOf(&panel) + 1, grid);
    QWidget::setTabOrder(&tabAfter, grid);
    grid->showTable(table);
    return grid;
}

std::optional<Notice> DataGrid::commitOpenEditor()
{
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return std::nullopt;
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
        if (!model()->setData(currentIndex(), line->text()))
            return Notice::invalidValue(line->text());
        return std::nullopt;
    }
    commitData(editor);
    return std::nullopt;
}

void DataGrid::showTable(AchievementTable& table)
{
    setModel(&table);
    setWordWrap(false);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every title shows in full: the columns sized to their contents include their titles, and the
    // stretching ones (the texts) are never narrower than the widest of their titles.
    const auto stretching = {AchievementTable::Name, AchievementTable::cName, AchievementTable::cDescription,
                             AchievementTable::cTooltip};
    int widest = 0;
    for (const auto column : stretching) {
        header->setSectionResizeMode(column, QHeaderView::Stretch);
        widest = std::max(widest, header->fontMetrics().horizontalAdvance(AchievementTable::displayTitle(column)));
    }
    const int section = widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) +
                        header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    header->setMinimumSectionSize(section);
    updateGeometry();
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&table](const QModelIndex& current) {
        if (current.isValid() && current.row() != table.currentRow())
            table.gotoRow(current.row());
    });
}

QSize DataGrid::sizeHint() const
{
    // As wide as every column's title and values side by side; the window bounds it to its screen.
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QHeaderView* header = horizontalHeader();
    for (int column = 0; model() && column < model()->columnCount(); ++column)
        width += std::max({header->sectionSizeHint(column), sizeHintForColumn(column), header->minimumSectionSize()});
    const QSize hint = QTableView::sizeHint();
    return {std::max(hint.width(), width), hint.height()};
}
