#pragma once

#include "profile/FileStamp.h"

#include <QIODevice>
#include <QString>

// A profile opened in place for the time of one load or save: never created or truncated,
// unbuffered, and held with an exclusive lock so that two instances of the program never
// read and write the same profile at once. Closed and unlocked when it goes out of scope.
// Every read and write is one system call at the device's position, with no seek of its own.
class LockedFile : public QIODevice
{
public:
    enum class Mode {
        Read,       // exclusive: for a load
        ReadShared, // shared with other readers: for copying the profile to its backup
        ReadWrite,  // exclusive: for a save
    };

    LockedFile() = default;
    ~LockedFile() override;

    // False when the file does not exist, is no regular file, cannot be opened in this mode,
    // or another program holds the lock.
    bool open(const QString& path, Mode mode);
    void close() override;

    bool isSequential() const override { return false; }
    // The size of the file now.
    qint64 size() const override;

    // Flushes what was written to the disk; false when the system reports a failure.
    bool sync();
    // Size and modification time of the open file, now.
    FileStamp stamp() const;
    // Size and modification time of the file as it was opened and locked.
    const FileStamp& openedStamp() const { return m_openedStamp; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    using QIODevice::open;

    int m_fd = -1;
    FileStamp m_openedStamp;
};
