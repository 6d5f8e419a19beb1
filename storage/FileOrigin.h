#pragma once

#include "storage/FileIdentity.h"

#include <QString>

// Which file a journal is made for and how that file stood when it was made: its identity, the
// time the file was created where the system keeps one, how many names it has, and its
// modification and change times. A file made later that inherits the identity (a freed inode given
// to a new file) has a later creation time, and one put in its place with the same bytes has a
// later change time, so neither is taken for the file the journal describes.
struct FileOrigin
{
    FileIdentity identity;
    qint64 bornNs = 0; // 0: the system keeps no creation time
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint32 links = 0;

    bool isValid() const { return identity.valid; }

    static FileOrigin ofDescriptor(int fd);
    // Of the file at `path`, a link there followed; invalid where there is none.
    static FileOrigin ofPath(const QString& path);
};
