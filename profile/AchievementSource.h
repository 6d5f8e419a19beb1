#pragma once

#include "lang/Notice.h"
#include "profile/AchievementTable.h"

#include <QString>

#include <optional>
#include <vector>

struct SourceRead;

// The achieved flags and counters of another file, to be written into the open profile: another
// profile, a copy of the open one (its backup or original), or a dump of `orvane-profile show
// --json`. Reading never changes the open profile.
class AchievementSource
{
public:
    struct Entry
    {
        qint32 id = 0;
        qint32 isSet = 0;
        // Only for a counter achievement; a dump may leave it out.
        std::optional<qint32> value;
    };

    // A profile or a dump, told apart by their first byte: a dump is a JSON object.
    static SourceRead fromFile(const QString& path);
    static SourceRead fromProfile(const QString& path);
    static SourceRead fromDump(const QString& path);
    // A copy of the open profile, held in `table`: refused when its counters, targets or positions
    // differ, which makes it a copy of another profile.
    static SourceRead fromCopy(const QString& path, const AchievementTable& table);

    // How the source's values meet the table's.
    enum class Merge {
        // Ticks what the source has achieved and keeps what the table has; each counter takes the
        // higher of the two values.
        AddMissing,
        // Every flag and counter becomes the source's.
        MakeSame,
    };

    // Takes the source's flags and counters into `table`, matching achievements by ID. Changes
    // nothing and is refused when the table cannot take them all: an achievement it does not hold,
    // or a counter value for one without a counter. Nothing when it took them.
    std::optional<Notice> applyTo(AchievementTable& table, Merge merge = Merge::MakeSame) const;

private:
    // The entries of a profile loaded into `table`.
    static SourceRead fromTable(const QString& path, const AchievementTable& table);

    AchievementSource(QString path, std::vector<Entry> entries) : m_path(std::move(path)), m_entries(std::move(entries))
    {
    }

    QString m_path;
    std::vector<Entry> m_entries;
};

// A source, or the reason that says which file is wrong and how.
struct SourceRead
{
    std::optional<AchievementSource> source;
    std::optional<Notice> error;
};
