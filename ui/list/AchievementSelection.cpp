#include "ui/list/AchievementSelection.h"

#include <QScopedValueRollback>

AchievementSelection::AchievementSelection(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent)
{
}

void AchievementSelection::follow(int row)
{
    // The table follows a move of the user's: the view then selects as its click or key says.
    if (m_moving)
        return;
    const QScopedValueRollback following(m_following, true);
    const QModelIndex index = model()->index(row, 0);
    if (index != currentIndex() || !isSelected(index))
        QItemSelectionModel::setCurrentIndex(index, ClearAndSelect);
}

void AchievementSelection::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (!m_following && index.isValid() && m_mover) {
        const QScopedValueRollback moving(m_moving, true);
        m_refused = index != currentIndex() && !m_mover(index.row());
        if (m_refused)
            return;
    }
    QItemSelectionModel::setCurrentIndex(index, command);
}

void AchievementSelection::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    select(QItemSelection(index, index), command);
}

void AchievementSelection::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    // A view selects what was clicked also when the move there was refused.
    if (!m_following && m_refused && command.testFlag(Select))
        return;
    QItemSelectionModel::select(selection, command);
}
