#include "ui/EditHistory.h"

#include "ui/ChangeValue.h"

#include <QPointer>
#include <QScopedValueRollback>

EditHistory::EditHistory(AchievementTable& table, QObject* parent) : QObject(parent), m_table(table)
{
    // The window's table outlives its children, this history among them: the recorder checks
    // that the history is still there rather than the history reaching a table already gone.
    m_table.setEditRecorder([history = QPointer(this)](int row, AchievementTable::Column column,
                                                       std::optional<qint32> before, std::optional<qint32> after) {
        if (history)
            history->record(row, column, before, after);
    });
    connect(&m_stack, &QUndoStack::indexChanged, this, &EditHistory::changed);
}

EditHistory::~EditHistory()
{
    // The stack's clearing as it goes is no change for the window to show.
    m_stack.disconnect(this);
}

void EditHistory::restart()
{
    m_saved = PendingChanges::snapshot(m_table);
    m_stack.clear();
    emit changed();
}

void EditHistory::bulk(const std::function<void()>& action)
{
    {
        const QScopedValueRollback inBulk(m_inBulk, true);
        action();
    }
    if (m_macroOpen) {
        m_macroOpen = false;
        m_stack.endMacro();
    }
}

std::vector<PendingChanges::Change> EditHistory::pendingChanges() const
{
    return PendingChanges::list(m_saved, m_table);
}

void EditHistory::record(int row, AchievementTable::Column column, std::optional<qint32> before,
                         std::optional<qint32> after)
{
    if (m_replaying)
        return;
    if (m_inBulk && !m_macroOpen) {
        m_macroOpen = true;
        m_stack.beginMacro({});
    }
    m_stack.push(new ChangeValue(*this, row, column, before, after));
}

void EditHistory::replay(int row, AchievementTable::Column column, std::optional<qint32> value)
{
    if (row >= m_table.recordCount())
        return;
    {
        const QScopedValueRollback replaying(m_replaying, true);
        m_table.setData(m_table.index(row, column), value ? QVariant(*value) : QVariant());
    }
    m_table.gotoRow(row);
}
