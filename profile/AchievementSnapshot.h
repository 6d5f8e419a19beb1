#pragma once

#include "profile/AchievementTable.h"

#include <QString>

#include <optional>
#include <vector>

// The achieved flags and counters of a profile, taken from another profile, from a copy of the
// open one (its backup or original), or from a dump of `orvane-profile show --json`, to be
// written into the open profile. Reading never changes the open profile.
struct SnapshotRead;

class AchievementSnapshot
{
public:
    struct Entry
    {
        qint32 id = 0;
        qint32 isSet = 0;
        // Only for a counter achievement; a dump may leave it out.
        std::optional<qint32> value;
    };

    // One field of one achievement as taking the snapshot changes it.
    struct Change
    {
        qint32 id = 0;
        AchievementTable::Column column = AchievementTable::IsSet;
        std::optional<qint32> before;
        qint32 after = 0;
    };

    // A profile or a dump, told apart by their first byte: a dump is a JSON object.
    static SnapshotRead fromFile(const QString& path);
    static SnapshotRead fromProfile(const QString& path);
    static SnapshotRead fromDump(const QString& path);
    // A copy of the open profile, held in `table`: refused when its counters, targets or positions
    // differ, which makes it a copy of another profile.
    static SnapshotRead fromCopy(const QString& path, const AchievementTable& table);

    // What taking the snapshot changes in `table`, in the snapshot's order; fields that keep their
    // value are left out. Empty with `error` set when the table cannot take it (an achievement it
    // does not hold, a counter value for an achievement without a counter).
    std::vector<Change> changesTo(const AchievementTable& table, QString* error) const;

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    AchievementSnapshot(QString path, std::vector<Entry> entries)
        : m_path(std::move(path)), m_entries(std::move(entries))
    {
    }

    QString m_path;
    std::vector<Entry> m_entries;
};

// A snapshot, or the message that says which file is wrong and how.
struct SnapshotRead
{
    std::optional<AchievementSnapshot> snapshot;
    QString error;
};
