#pragma once

#include "profile/AchievementTable.h"

#include <QUndoCommand>

#include <optional>

class EditHistory;

// One change of one stored number of one record, pushed when the change is made. Consecutive
// changes of the same counter or position merge into one step, so that a value typed again in
// the same field is undone at once; ticks stay steps of their own.
class ChangeValue : public QUndoCommand
{
public:
    ChangeValue(EditHistory& history, int row, AchievementTable::Column column, std::optional<qint32> before,
                std::optional<qint32> after);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    EditHistory& m_history;
    const int m_row;
    const AchievementTable::Column m_column;
    const std::optional<qint32> m_before;
    std::optional<qint32> m_after;
    // The table holds the new value already when the command is pushed.
    bool m_made = true;
};
