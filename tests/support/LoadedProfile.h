#pragma once

#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "storage/SideCopies.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"

#include <QByteArray>
#include <QString>

// A profile in a temporary folder of its own, loaded through the document as the window and the
// tool load one; what the load told is in `messages`. Suites derive their sessions from it.
struct LoadedProfile
{
    explicit LoadedProfile(const QByteArray& bytes) : profile(bytes) { load(); }

    // Loads the profile again; whether it loaded.
    bool load()
    {
        loaded = messages.take(document.load(profile.path())) == LoadResult::Loaded;
        return loaded;
    }

    QString backup() const { return SideCopies::backupPath(profile.path()); }

    TempProfile profile;
    AchievementTable table;
    RecordingMessages messages;
    ProfileDocument document{table};
    bool loaded = false;
};
