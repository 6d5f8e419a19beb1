#pragma once

#include "profile/AchievementTable.h"

#include <QStringList>

#include <optional>
#include <vector>

// What a save would change in the profile: the fields of the table that differ from the profile
// as it was loaded or last saved. The tool prints them; the window can list them.
namespace PendingChanges {

// One field of one record, before and after the edit. Null stands for an empty field.
struct Change
{
    std::optional<qint32> id;
    AchievementTable::Column column;
    std::optional<qint32> before;
    std::optional<qint32> after;

    bool operator==(const Change&) const = default;
};

// The table's records as they stand, taken right after a load or a save.
using Snapshot = std::vector<AchievementRecord>;
Snapshot snapshot(const AchievementTable& table);

// The fields a save writes or writes at (counter value, achieved flag, the two positions) that
// differ between `saved` and the table, row by row in table order and in column order within a
// row. Empty when a save would write back what the profile holds.
std::vector<Change> list(const Snapshot& saved, const AchievementTable& table);

// One change as both programs show it: "8 Pistol Expert: value 150 -> -99", the field named by
// its key in the tool's JSON dump and the achievement by its name in the current language.
QString describe(const Change& change);
// A list of changes, one line each.
QStringList describe(const std::vector<Change>& changes);

} // namespace PendingChanges
