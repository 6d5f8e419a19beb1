/*
 * Lists what differs between the table and an earlier copy of its records, and words each
 * difference for the user. snapshot() makes the copy, list() compares it field by field with the
 * table as it is now, and describe() turns the resulting changes into lines.
 */
#include "profile/PendingChanges.h"

#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "profile/AchievementFields.h"

using namespace Qt::Literals::StringLiterals;

namespace PendingChanges {

namespace {

QString text(const std::optional<qint32>& value)
{
    return value ? LanguageFormat::number(*value) : GetString(u"EMPTY");
}

// Both texts go in with one arg call; 3 to 5 reads "3 → 5", and a null side shows the word for
// empty.
QString fromTo(const Change& change)
{
    return u"%1 \u2192 %2"_s.arg(text(change.before), text(change.after));
}

QString achievementName(const std::optional<qint32>& id)
{
    // The name is looked up from a record that holds the ID alone.
    AchievementRecord record;
    record.id = id;
    const QString name = AchievementTable::calculatedText(AchievementTable::cName, record).trimmed();
    if (!name.isEmpty())
        return name;
    return GetString(u"NAMELESS").arg(id ? LanguageFormat::number(*id) : u"?"_s);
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

// Records are paired by row, not by ID, so the rows must stand in the order they had when the
// snapshot was taken.
std::vector<Change> list(const Snapshot& saved, const AchievementTable& table)
{
    std::vector<Change> changes;
    const AchievementRecord none;
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& now = table.record(row);
        // A row past the end of the snapshot is compared with an all-null record, so each of its
        // saved fields that holds a number counts as changed.
        const AchievementRecord& before =
            static_cast<size_t>(row) < saved.size() ? saved[static_cast<size_t>(row)] : none;
        for (const AchievementFields::Field& field : AchievementFields::All) {
            // Every field a save writes or writes at is a number.
            if (field.onSave != AchievementFields::OnSave::Kept && before.*field.number != now.*field.number)
                changes.push_back({now.id, field.column, before.*field.number, now.*field.number, now.requiredValue});
        }
    }
    return changes;
}

QString describe(const Change& change)
{
    const QString name = achievementName(change.id);
    switch (change.column) {
    case AchievementTable::IsSet:
        // Null counts as not achieved: null to 1 and 0 to 1 both land here, while 2 to 1 is worded
        // as a plain flag change.
        if (change.after == 1 && change.before.value_or(0) == 0)
            return GetString(u"CHANGE_ACHIEVED").arg(name);
        // Only 1 to 0 takes an achievement back; null to 0 falls through to the flag wording.
        if (change.after == 0 && change.before == 1)
            return GetString(u"CHANGE_UNACHIEVED").arg(name);
        return GetString(u"CHANGE_FLAG").arg(name, fromTo(change));
    case AchievementTable::Value:
        if (change.requiredValue)
            return GetString(u"CHANGE_COUNTER").arg(name, fromTo(change), text(change.requiredValue));
        return GetString(u"CHANGE_COUNTER_ONLY").arg(name, fromTo(change));
    case AchievementTable::cPos:
        return GetString(u"CHANGE_COUNTER_POSITION").arg(name, fromTo(change));
    case AchievementTable::fPos:
        return GetString(u"CHANGE_FLAG_POSITION").arg(name, fromTo(change));
    default:
        return u"%1: %2 %3"_s.arg(name, AchievementFields::of(change.column).jsonKey.toString(), fromTo(change));
    }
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
