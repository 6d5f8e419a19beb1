#pragma once

#include <QString>

// Which file an open descriptor refers to, whatever its name: the device and inode, or on
// Windows the volume serial number and file ID. A file that was replaced under the same name
// (a rename over it, a copy put in its place) has another identity even where its size and
// modification time came out the same.
struct FileIdentity
{
    quint64 volume = 0;
    quint64 file = 0;
    bool valid = false;

    bool operator==(const FileIdentity&) const = default;

    static FileIdentity ofDescriptor(int fd);
    // The identity of the file at `path`, a link there followed; invalid where there is none.
    static FileIdentity ofPath(const QString& path);
};
