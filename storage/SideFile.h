#pragma once

#include <QByteArray>
#include <QString>

// A file that a save keeps beside the file it patches (the backup, the original, the journal, their
// temporary copies), written only under its own name: never through a symbolic link, never
// into a FIFO, device or folder that sits at that name. Closed when it goes out of scope.
class SideFile
{
public:
    SideFile() = default;
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    // Creates `path` for writing; fails when anything at all, a dangling link too, has that name.
    // refusedByFolder() then tells a place that can take no new file (a read-only folder, a name
    // too long for the filesystem) from a name that is taken.
    bool createNew(const QString& path, int permissionBits);
    // Opens an existing regular file with a single name for rewriting; fails on a link or
    // anything else.
    bool openExisting(const QString& path);
    bool refusedByFolder() const { return m_refusedByFolder; }

    // Writes at the file's offset; false unless every byte was written.
    bool write(const char* data, qint64 size);
    bool truncate(qint64 size);
    // A filesystem that keeps no permissions (FAT through FUSE) is no failure: the copy still is one.
    bool setPermissions(int permissionBits);
    bool sync();
    void close();

    enum class Kind { Missing, Regular, Link, Other, Unreachable };
    // What sits at `path`, without following a link there; Unreachable where the system cannot
    // say (an I/O error, a name too long for the filesystem).
    static Kind kindOf(const QString& path);
    // Removes the name `path` (a link itself, not what it points to); true when it is gone.
    static bool remove(const QString& path);
    // Renames `from` over `to`, replacing what `to` names, a link itself and not its target.
    static bool replace(const QString& from, const QString& to);
    // Gives the file `from` the further name `to`, only where nothing has that name yet. False
    // also where the filesystem can do neither a second name nor a rename that never replaces.
    static bool addName(const QString& from, const QString& to);
    // The bytes of a regular file at `path`, read without following a link; false for anything
    // else and for a file over `maxSize` bytes.
    static bool readRegular(const QString& path, qint64 maxSize, QByteArray& bytes);

private:
    // One write at the file's offset, by the platform's part (posix/, windows/); what the system
    // call returned.
    qint64 writeSome(const char* data, qint64 size);

    int m_fd = -1;
    bool m_refusedByFolder = false;
};
