/*
 * Identifies a file by its device and inode numbers, from an open descriptor or from a path with
 * links followed; a failed stat gives a default FileIdentity.
 */
#include "storage/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

FileIdentity FileIdentity::ofDescriptor(int fd)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
}

FileIdentity FileIdentity::ofPath(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
}
