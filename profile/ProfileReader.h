#pragma once

#include "profile/AchievementTable.h"
#include "profile/Reported.h"
#include "storage/FileFingerprint.h"
#include "storage/LockedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <array>
#include <functional>
#include <memory>

enum class LoadResult {
    Loaded,      // 21 counter records and 46 flags read, the table sorted
    CannotOpen,  // the file could not be opened for reading; the table is empty
    InUse,       // another program held the file for all of the wait; the table is empty
    NotAProfile, // the file ended before the anchor or inside a counter name
    Damaged,     // a counter block or a flag was cut short
    TooLarge,    // the file is far larger than any profile and was not read; the table is empty
};

// Reads a Mass Effect profile into the achievement table. The profile is a preamble of
// zero-terminated strings, then 21 counter records (a name, the first being "PistolKills",
// and a 176-byte block), then 46 32-bit achieved flags; the rest is opaque.
class ProfileReader
{
public:
    static constexpr int CounterCount = 21;
    static constexpr int BlockSize = 176;
    // Little-endian 32-bit integers inside a counter block.
    static constexpr int ValueOffset = 24;
    static constexpr int RequiredValueOffset = 52;
    static constexpr int IdOffset = 80;
    static constexpr int IsSetOffset = 108;

    static QByteArray anchorName() { return QByteArrayLiteral("PistolKills"); }

    explicit ProfileReader(AchievementTable& table);

    // Empties the table and fills it from the profile at `path`. `postLoadRefresh` runs once
    // the load is complete, and after a failed open, before the table returns to the record
    // that was current before the load. A load that fails says why in its notice.
    Reported<LoadResult> LoadFile(const QString& path, const std::function<void()>& postLoadRefresh = {});

    // The same from a profile's bytes in memory, as LoadFile would read them from a file; `name`
    // stands for the file's path in the notices. The fingerprint is left invalid.
    Reported<LoadResult> LoadBytes(QByteArrayView content, const QString& name,
                                   const std::function<void()>& postLoadRefresh = {});
    // Empties `table` and fills it from a profile's bytes in memory.
    static LoadResult readBytes(AchievementTable& table, QByteArrayView content);

    // How long a load waits for another program's lock on the profile.
    void setLockWait(int ms) { m_lockWaitMs = ms; }

    // Size, modification time and identity of the file the last load read, with the digest of
    // every byte of it; invalid when it could not be opened.
    const FileFingerprint& loadedFingerprint() const { return m_fingerprint; }

private:
    // Empties the table, fills it through `read`, refreshes and says what came of it.
    Reported<LoadResult> load(const std::function<LoadResult()>& read, const QString& path,
                              const std::function<void()>& postLoadRefresh);
    LoadResult readRecords(QIODevice& device, qint64 size);

    AchievementTable& m_table;
    // What the profile is read through, kept from load to load; made by the first.
    std::unique_ptr<char[]> m_readBuffer;
    FileFingerprint m_fingerprint;
    int m_lockWaitMs = LockedFile::DefaultLockWaitMs;
};
