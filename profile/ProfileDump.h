#pragma once

#include "lang/Notice.h"
#include "profile/AchievementSource.h"
#include "profile/AchievementTable.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The table as JSON, the format of `orvane-profile show --json`, and the achieved flags and
// counters read back from such a dump for `apply`.
namespace ProfileDump {

// Every column of every record under its key, with the profile's path as shown and the language
// of the texts (null when none was loaded).
QByteArray write(const AchievementTable& table, const QString& profile, const QString& language);

// Whether a file that starts with `start` is a dump rather than a profile: a JSON object, in
// UTF-8 with or without a byte-order mark, or in UTF-16 with one.
bool looksLikeDump(const QByteArray& start);

// The entries of a dump, or why `json` is none; `path` names the file in the reason.
struct Read
{
    std::optional<std::vector<AchievementSource::Entry>> entries;
    std::optional<Notice> error;
};
Read read(const QByteArray& bytes, const QString& path);

} // namespace ProfileDump
