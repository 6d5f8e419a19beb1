#pragma once

#include "storage/FileIdentity.h"

#include <QString>

// A file's size and modification time as a load found them. A save compares them with the
// file on disk so that it never writes into a file that another program (or the game) has
// rewritten in the meantime.
struct FileStamp
{
    qint64 size = -1; // -1: no regular file
    qint64 modifiedNs = 0;

    bool isValid() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;

    // The stamp of the file at `path`; invalid when it is missing or not a regular file.
    static FileStamp ofPath(const QString& path);
    // The stamp of an open file descriptor; with `identity`, which file it is, from the same call.
    static FileStamp ofDescriptor(int fd, FileIdentity* identity = nullptr);
};
