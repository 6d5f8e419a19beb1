#include "ui/EditHistory.h"

#include <QScopedValueRollback>
#include <QUndoCommand>

namespace {

// The stored numbers a step can change; the internal name is text and the grid's business only.
constexpr std::pair<AchievementTable::Column, std::optional<qint32> AchievementRecord::*> Numbers[] = {
    {AchievementTable::ID, &AchievementRecord::id},
    {AchievementTable::Value, &AchievementRecord::value},
    {AchievementTable::RequiredValue, &AchievementRecord::requiredValue},
    {AchievementTable::IsSet, &AchievementRecord::isSet},
    {AchievementTable::cPos, &AchievementRecord::cPos},
    {AchievementTable::fPos, &AchievementRecord::fPos},
};

class FieldsCommand : public QUndoCommand
{
public:
    FieldsCommand(EditHistory& history, std::vector<EditHistory::Field> fields)
        : m_history(history), m_fields(std::move(fields))
    {
    }

    void undo() override { m_history.apply(m_fields, true); }
    void redo() override
    {
        // Pushed after the edit was made.
        if (m_done) {
            m_done = false;
            return;
        }
        m_history.apply(m_fields, false);
    }

private:
    EditHistory& m_history;
    std::vector<EditHistory::Field> m_fields;
    bool m_done = true;
};

} // namespace

EditHistory::EditHistory(AchievementTable& table, QObject* parent) : QObject(parent), m_table(table)
{
    connect(&m_table, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_holding)
            record();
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
    m_known = PendingChanges::snapshot(m_table);
    m_saved = m_known;
    m_stack.clear();
    emit changed();
}

void EditHistory::bulk(const std::function<void()>& action)
{
    {
        const QScopedValueRollback holding(m_holding, true);
        action();
    }
    record();
}

std::vector<PendingChanges::Change> EditHistory::pendingChanges() const
{
    return PendingChanges::list(m_saved, m_table);
}

void EditHistory::record()
{
    // Rows come and go only with a load, which restarts the history.
    if (static_cast<size_t>(m_table.recordCount()) != m_known.size()) {
        restart();
        return;
    }
    std::vector<Field> fields;
    for (int row = 0; row < m_table.recordCount(); ++row) {
        const AchievementRecord& now = m_table.record(row);
        AchievementRecord& known = m_known[static_cast<size_t>(row)];
        for (const auto& [column, member] : Numbers) {
            if (known.*member != now.*member)
                fields.push_back({row, column, known.*member, now.*member});
        }
        known = now;
    }
    if (!fields.empty())
        m_stack.push(new FieldsCommand(*this, std::move(fields)));
}

void EditHistory::apply(const std::vector<Field>& fields, bool before)
{
    {
        const QScopedValueRollback holding(m_holding, true);
        for (const Field& field : fields) {
            const std::optional<qint32>& value = before ? field.before : field.after;
            m_table.setData(m_table.index(field.row, field.column), value ? QVariant(*value) : QVariant());
        }
        m_known = PendingChanges::snapshot(m_table);
    }
    if (!fields.empty() && fields.front().row < m_table.recordCount())
        m_table.gotoRow(fields.front().row);
}
