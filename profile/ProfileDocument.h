#pragma once

#include "profile/AchievementTable.h"
#include "profile/ProfileMessages.h"
#include "profile/ProfileReader.h"
#include "profile/ProfileWriter.h"

#include <QString>

#include <functional>

// The profile being edited: the path of the most recent load, which every save writes back to.
// The window and the command-line tool both load and save through it.
class ProfileDocument
{
public:
    ProfileDocument(AchievementTable& table, ProfileMessages& messages);

    // Every load, also one that fails, makes `path` the profile that Save writes. A save of it
    // that was cut short is finished first.
    LoadResult load(const QString& path, const std::function<void()>& postLoadRefresh = {});
    // Refuses to write a profile that is another file, or holds other bytes, than at the load or
    // the last save.
    SaveResult save();

    const QString& path() const { return m_path; }
    AchievementTable& table() { return m_table; }

private:
    AchievementTable& m_table;
    ProfileMessages& m_messages;
    ProfileReader m_reader;
    ProfileWriter m_writer;
    QString m_path;
    ProfileFingerprint m_fingerprint;
};
