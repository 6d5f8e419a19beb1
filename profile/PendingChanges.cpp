#include "profile/PendingChanges.h"

using namespace Qt::Literals::StringLiterals;

namespace PendingChanges {

namespace {

constexpr std::pair<AchievementTable::Column, std::optional<qint32> AchievementRecord::*> WrittenFields[] = {
    {AchievementTable::Value, &AchievementRecord::value},
    {AchievementTable::IsSet, &AchievementRecord::isSet},
    {AchievementTable::cPos, &AchievementRecord::cPos},
    {AchievementTable::fPos, &AchievementRecord::fPos},
};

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
        for (const auto& [column, field] : WrittenFields) {
            if (before.*field != now.*field)
                changes.push_back({now.id, column, before.*field, now.*field});
        }
    }
    return changes;
}

QString describe(const Change& change)
{
    AchievementRecord record;
    record.id = change.id;
    const QString id = change.id ? QString::number(*change.id) : u"?"_s;
    // The dump's keys are the grid's titles starting in lower case ("IsSet" -> "isSet").
    QString key = AchievementTable::displayTitle(change.column);
    key[0] = key[0].toLower();
    return u"%1 %2: %3 %4 -> %5"_s.arg(id, AchievementTable::calculatedText(AchievementTable::cName, record), key,
                                       text(change.before), text(change.after));
}

} // namespace PendingChanges
