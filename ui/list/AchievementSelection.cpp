#include "ui/list/AchievementSelection.h"

#include <QScopedValueRollback>

#include <algorithm>

AchievementSelection::AchievementSelection(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent)
{
}

void AchievementSelection::follow(int row)
{
    const QScopedValueRollback following(m_following, true);
    const QModelIndex index = model()->index(row, 0);
    if (index != currentIndex() || !isSelected(index))
        QItemSelectionModel::setCurrentIndex(index, ClearAndSelect);
}

void AchievementSelection::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (!m_following && index.isValid() && index != currentIndex() && m_mover && !m_mover(index.row()))
        return;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void AchievementSelection::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    select(QItemSelection(index, index), command);
}

void AchievementSelection::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    // A view selects what was clicked also when the move there was refused.
    if (!m_following && command.testFlag(Select) && !onlyCurrentRow(selection))
        return;
    QItemSelectionModel::select(selection, command);
}

bool AchievementSelection::onlyCurrentRow(const QItemSelection& selection) const
{
    if (!currentIndex().isValid())
        return true;
    const int row = currentIndex().row();
    return std::all_of(selection.begin(), selection.end(), [row](const QItemSelectionRange& range) {
        return !range.isValid() || (range.top() == row && range.bottom() == row);
    });
}
