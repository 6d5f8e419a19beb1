#pragma once

#include "profile/ProfileRecords.h"
#include "storage/FileFingerprint.h"
#include "storage/LockedFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <memory>

enum class LoadResult {
    Loaded,      // 21 counter records and 46 flags read
    CannotOpen,  // the file could not be opened for reading; nothing read
    InUse,       // another program held the file for all of the wait; nothing read
    NotAProfile, // the file ended before the anchor or inside a counter name
    Damaged,     // a counter block or a flag was cut short
    TooLarge,    // the file is far larger than any profile and was not read; the table is empty
};

// What a read of a profile came to: how it ended, the records read up to there, and the file's
// fingerprint (size, modification time, identity and the digest of every byte), invalid when the
// file could not be opened or the bytes came from memory.
struct ProfileRead
{
    LoadResult result = LoadResult::Loaded;
    ProfileRecords records;
    FileFingerprint fingerprint;
};

// Reads a Mass Effect profile's records. The profile is a preamble of zero-terminated strings,
// then 21 counter records (a name, the first being "PistolKills", and a 176-byte block), then
// 46 32-bit achieved flags; the rest is opaque.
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

    ProfileRead readFile(const QString& path);
    // The same from a profile's bytes in memory, as readFile would read them from a file.
    ProfileRead readBytes(QByteArrayView content);

    // How long a read waits for another program's lock on the profile.
    void setLockWait(int ms) { m_lockWaitMs = ms; }

private:
    LoadResult readRecords(QIODevice& device, qint64 size, ProfileRecords& records);

    // What the profile is read through, kept from read to read; made by the first.
    std::unique_ptr<char[]> m_readBuffer;
    int m_lockWaitMs = LockedFile::DefaultLockWaitMs;
};
