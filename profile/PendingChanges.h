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
    // The record's target, which a counter's change is shown against; not part of the change.
    std::optional<qint32> requiredValue = {};

    bool operator==(const Change& other) const
    {
        return id == other.id && column == other.column && before == other.before && after == other.after;
    }
};

// The table's records as they stand, taken right after a load or a save.
using Snapshot = std::vector<AchievementRecord>;
Snapshot snapshot(const AchievementTable& table);

// The fields a save writes or writes at (counter value, achieved flag, the two positions) that
// differ between `saved` and the table, row by row in table order and in column order within a
// row. Empty when a save would write back what the profile holds.
std::vector<Change> list(const Snapshot& saved, const AchievementTable& table);

// One change in the current language's words, as the window and the tool show it: "Medal of
// Heroism: achieved", "Pistol Expert: counter 67 \u2192 150 (required 150)". A flag other than 0
// and 1 is shown by its number, a moved position by its name.
QString describe(const Change& change);
// A list of changes, one line each.
QStringList describe(const std::vector<Change>& changes);

} // namespace PendingChanges
