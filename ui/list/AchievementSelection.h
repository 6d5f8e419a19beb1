#pragma once

#include <QItemSelectionModel>

#include <functional>

// The check list's current row, which moves only together with the table's cursor. A move the
// user makes to another row first asks the mover to bring the table there, and does not happen
// when the mover refuses; nor can a row other than the current one become selected. Moves of
// the table itself are shown through follow().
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
    bool onlyCurrentRow(const QItemSelection& selection) const;

    Mover m_mover;
    bool m_following = false;
};
