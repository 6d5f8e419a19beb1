#pragma once

#include "profile/FileStamp.h"

#include <QFile>
#include <QString>

// A profile opened in place for the time of one load or save: never created or truncated,
// unbuffered, and held with an exclusive lock so that two instances of the program never
// read and write the same profile at once. Closed and unlocked when it goes out of scope.
class LockedFile
{
public:
    enum class Mode {
        Read,       // exclusive: for a load
        ReadShared, // shared with other readers: for copying the profile to its backup
        ReadWrite,  // exclusive: for a save
    };

    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // False when the file does not exist, cannot be opened in this mode, or another
    // program holds the lock.
    bool open(const QString& path, Mode mode);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    // Flushes what was written to the disk; false when the system reports a failure.
    bool sync();
    // Size and modification time of the open file.
    FileStamp stamp() const;

    QFile& device() { return m_file; }

private:
    QFile m_file;
    int m_fd = -1;
};
