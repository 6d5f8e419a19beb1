#include "profile/PendingChanges.h"

namespace PendingChanges {

namespace {

constexpr std::pair<AchievementTable::Column, std::optional<qint32> AchievementRecord::*> WrittenFields[] = {
    {AchievementTable::Value, &AchievementRecord::value},
    {AchievementTable::IsSet, &AchievementRecord::isSet},
    {AchievementTable::cPos, &AchievementRecord::cPos},
    {AchievementTable::fPos, &AchievementRecord::fPos},
};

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

} // namespace PendingChanges
