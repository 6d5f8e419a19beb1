#pragma once

#include <QItemSelectionModel>

#include <functional>

// The check list's current row, which moves only together with the table's cursor. A move the
// user makes to another row first asks the mover to bring the table there, and does not happen
// when the mover refuses; then the click or key that asked selects nothing either. Other rows
// join the selection with Shift and Ctrl. Moves of the table itself are shown through follow().
class AchievementSelection : public QItemSelectionModel
{
    Q_OBJECT

public:
    // Moves the table to the achievement of `row`; false when it stays where it is.
    using Mover = std::function<bool(int row)>;

    explicit AchievementSelection(QAbstractItemModel* model, QObject* parent = nullptr);

    void setMover(Mover mover) { m_mover = std::move(mover); }

    // Makes `row` current and selected without asking the mover: the table is there already.
    void follow(int row);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;

private:
    Mover m_mover;
    bool m_following = false;
    bool m_moving = false;
    // The last move the user asked for was refused: its selection is dropped too.
    bool m_refused = false;
};
