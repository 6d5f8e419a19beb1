/*
 * Takes a file's size and modification time in nanoseconds by path or by descriptor; a failed stat
 * or anything but a regular file gives a default stamp.
 */
#include "storage/FileStamp.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

FileStamp fromStat(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return {};
    return {static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<qint64>(st.st_mtim.tv_nsec)};
}

} // namespace

FileStamp FileStamp::ofPath(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return fromStat(st);
}

FileStamp FileStamp::ofDescriptor(int fd, FileIdentity* identity)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    // Comes from the same fstat as the stamp, and is filled even where the file is not regular.
    if (identity)
        *identity = {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
    return fromStat(st);
}
