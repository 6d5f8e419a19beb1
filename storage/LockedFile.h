#pragma once

#include "storage/ContentDigest.h"
#include "storage/FileIdentity.h"
#include "storage/FileOrigin.h"
#include "storage/FileStamp.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QString>

// A file opened in place for the time of one load or save: never created or truncated,
// unbuffered, and held with an exclusive lock so that two instances of the program never
// read and write the same file at once. Closed and unlocked when it goes out of scope.
// Every read and write is one system call at the device's position, with no seek of its own.
// A lock held by another program is waited for a little while, as that program's own load or
// save takes milliseconds.
class LockedFile : public QIODevice
{
public:
    enum class Mode {
        Read,       // exclusive: for a load
        ReadShared, // shared with other readers: for copying the file
        ReadWrite,  // exclusive: for a save
    };

    enum class Failure {
        None,
        CannotOpen, // missing, no regular file, or not allowed in this mode
        InUse,      // another program held the lock for all of the wait
    };

    static constexpr int DefaultLockWaitMs = 2000;

    LockedFile() = default;
    ~LockedFile() override;

    // False when the file does not exist, is no regular file, cannot be opened in this mode,
    // or another program holds the lock for longer than `lockWaitMs`; failure() says which.
    bool open(const QString& path, Mode mode, int lockWaitMs = DefaultLockWaitMs);
    void close() override;
    Failure failure() const { return m_failure; }

    bool isSequential() const override { return false; }
    // The size of the file now.
    qint64 size() const override;

    // Flushes what was written to the disk; false when the system reports a failure.
    bool sync();
    // Size and modification time of the open file, now.
    FileStamp stamp() const;
    // Size and modification time of the file as it was opened and locked.
    const FileStamp& openedStamp() const { return m_openedStamp; }
    // Which file was opened; taken with the opened stamp.
    const FileIdentity& identity() const { return m_identity; }
    // Which file this is and how it stands now, for a journal of a patch about to start.
    FileOrigin origin() const { return FileOrigin::ofDescriptor(m_fd); }
    // The file's permission bits (rwx for owner, group and others); -1 when unknown.
    int permissionBits() const;

    // From now on every byte that reads bring in is added, in file order, to a digest.
    void digestReads()
    {
        m_digest = ContentDigest();
        m_digesting = true;
    }
    // Reads what the reads so far left out, up to the end of the file, and gives the digest of
    // the whole file. False when a read fails.
    bool digestToEnd(quint64& digest);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    using QIODevice::open;

    // The platform's part (posix/, windows/): the descriptor opened and locked, or m_failure set.
    bool openLocked(const QString& path, Mode mode, const QDeadlineTimer& deadline);
    void closeDescriptor();
    // One read or write at `position`; what the system call returned.
    qint64 readAt(char* data, qint64 maxSize, qint64 position) const;
    qint64 writeAt(const char* data, qint64 size, qint64 position) const;

    int m_fd = -1;
    Failure m_failure = Failure::None;
    FileStamp m_openedStamp;
    FileIdentity m_identity;
    ContentDigest m_digest;
    bool m_digesting = false;
};
