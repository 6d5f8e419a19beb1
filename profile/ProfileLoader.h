#pragma once

#include "profile/AchievementTable.h"
#include "profile/ProfileReader.h"
#include "profile/Reported.h"
#include "storage/FileFingerprint.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Loads a profile into the achievement table: the reader's records become the table's, one
// record per counter record and one per flag that no counter record carries, ordered by ID when
// the profile read whole.
class ProfileLoader
{
public:
    explicit ProfileLoader(AchievementTable& table) : m_table(table) {}

    // Empties the table and fills it from the profile at `path`. `postLoadRefresh` runs once
    // the load is complete, and after a failed open, before the table returns to the record
    // that was current before the load. A load that fails says why in its notice.
    Reported<LoadResult> LoadFile(const QString& path, const std::function<void()>& postLoadRefresh = {});

    // The same from a profile's bytes in memory, as LoadFile would read them from a file; `name`
    // stands for the file's path in the notices. The fingerprint is left invalid.
    Reported<LoadResult> LoadBytes(QByteArrayView content, const QString& name,
                                   const std::function<void()>& postLoadRefresh = {});

    // How long a load waits for another program's lock on the profile.
    void setLockWait(int ms) { m_reader.setLockWait(ms); }

    // The fingerprint of the file the last load read; invalid when it could not be opened.
    const FileFingerprint& loadedFingerprint() const { return m_fingerprint; }

private:
    Reported<LoadResult> load(ProfileRead read, const QString& path, const std::function<void()>& postLoadRefresh);

    AchievementTable& m_table;
    ProfileReader m_reader;
    FileFingerprint m_fingerprint;
};
