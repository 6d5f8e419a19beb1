#pragma once

#include "lang/Notice.h"
#include "profile/AchievementSource.h"
#include "profile/AchievementTable.h"
#include "profile/PendingChanges.h"

#include <QString>

#include <optional>
#include <vector>

// Restore and apply: the achieved flags and counters of another file taken into the open
// profile's table. Reading the file says what taking them would change, tried on a copy of the
// table; taking them changes the table as one step, all of them or none.
class SourceTransfer
{
public:
    enum class Kind {
        // The open profile's backup or original: refused when it belongs to another profile.
        CopyOfOpen,
        // Another profile, or a dump of `show --json`.
        AnyFile,
    };

    using Merge = AchievementSource::Merge;

    // Reads the file at `path` for the table as it stands, to be taken in the way `merge` says.
    SourceTransfer(const QString& path, const AchievementTable& table, Kind kind, Merge merge = Merge::MakeSame);

    const QString& path() const { return m_path; }
    Merge merge() const { return m_merge; }
    // Why the table cannot take the file's values; nothing when it can.
    const std::optional<Notice>& refusal() const { return m_refusal; }
    bool usable() const { return !m_refusal; }
    // What taking the values would change, in the order of the table; empty when unusable.
    const std::vector<PendingChanges::Change>& changes() const { return m_changes; }

    // Takes the file's flags and counters into the table; refused, with nothing changed, when
    // the file was unusable or the table can no longer take them.
    std::optional<Notice> takeInto(AchievementTable& table) const;

private:
    QString m_path;
    Merge m_merge;
    std::optional<AchievementSource> m_source;
    std::optional<Notice> m_refusal;
    std::vector<PendingChanges::Change> m_changes;
};
