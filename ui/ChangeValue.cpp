/*
 * Puts one cell's value back or forward by handing it to EditHistory::replay, which writes it to
 * the table without recording another step.
 */
#include "ui/ChangeValue.h"

#include "ui/EditHistory.h"

ChangeValue::ChangeValue(EditHistory& history, int row, AchievementTable::Column column, std::optional<qint32> before,
                         std::optional<qint32> after)
    : m_history(history), m_row(row), m_column(column), m_before(before), m_after(after)
{
}

void ChangeValue::undo()
{
    m_history.replay(m_row, m_column, m_before);
}

void ChangeValue::redo()
{
    // QUndoStack::push runs redo at once, while the table already holds the new value, so that
    // first call only clears the flag.
    if (m_made) {
        m_made = false;
        return;
    }
    m_history.replay(m_row, m_column, m_after);
}

int ChangeValue::id() const
{
    return 1;
}

bool ChangeValue::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const ChangeValue*>(other);
    if (m_column == AchievementTable::IsSet || next->m_row != m_row || next->m_column != m_column)
        return false;
    // The earlier `before` stays: 5 to 6 merged with 6 to 7 undoes straight to 5.
    m_after = next->m_after;
    // Typed back to what it was: no step at all.
    setObsolete(m_after == m_before);
    return true;
}
