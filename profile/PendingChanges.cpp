#include "profile/PendingChanges.h"

#include "profile/AchievementFields.h"

using namespace Qt::Literals::StringLiterals;

namespace PendingChanges {

namespace {

QString text(const std::optional<qint32>& value)
{
    return value ? QString::number(*value) : u"null"_s;
}

} // namespace

Snapshot snapshot(const AchievementTable& table)
{
    Snapshot records;
    records.reserve(static_cast<size_t>(table.recordCount()));
    for (int row = 0; row < table.recordCount(); ++row)
        records.push_back(table.record(row));
    return records;
}

std::vector<Change> list(const Snapshot& saved, const AchievementTable& table)
{
    std::vector<Change> changes;
    const AchievementRecord none;
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& now = table.record(row);
        const AchievementRecord& before =
            static_cast<size_t>(row) < saved.size() ? saved[static_cast<size_t>(row)] : none;
        for (const AchievementFields::Field& field : AchievementFields::All) {
            // Every field a save writes or writes at is a number.
            if (field.onSave != AchievementFields::OnSave::Kept && before.*field.number != now.*field.number)
                changes.push_back({now.id, field.column, before.*field.number, now.*field.number});
        }
    }
    return changes;
}

QString describe(const Change& change)
{
    AchievementRecord record;
    record.id = change.id;
    const QString id = change.id ? QString::number(*change.id) : u"?"_s;
    return u"%1 %2: %3 %4 -> %5"_s.arg(id, AchievementTable::calculatedText(AchievementTable::cName, record),
                                       AchievementFields::of(change.column).jsonKey.toString(), text(change.before),
                                       text(change.after));
}

QStringList describe(const std::vector<Change>& changes)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(changes.size()));
    for (const Change& change : changes)
        lines.append(describe(change));
    return lines;
}

} // namespace PendingChanges
