/*
 * Takes a file's size and modification time, in nanoseconds, from the system by path or by open
 * descriptor; a failed query, or anything but a regular file, gives a default stamp.
 */
#include "profile/FileStamp.h"

#include <QFile>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

#ifdef Q_OS_WIN
// Windows' stat has whole seconds only.
FileStamp fromStat(const struct _stat64& st)
{
    if ((st.st_mode & _S_IFREG) == 0)
        return {};
    return {static_cast<qint64>(st.st_size), static_cast<qint64>(st.st_mtime) * 1'000'000'000};
}
#else
FileStamp fromStat(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return {};
    // Seconds and nanoseconds join in one number: 5 s and 250 ns become 5000000250.
    return {static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<qint64>(st.st_mtim.tv_nsec)};
}
#endif

} // namespace

FileStamp FileStamp::ofPath(const QString& path)
{
#ifdef Q_OS_WIN
    struct _stat64 st
    {
    };
    if (::_wstat64(reinterpret_cast<const wchar_t*>(path.utf16()), &st) != 0)
        return {};
    return fromStat(st);
#else
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return fromStat(st);
#endif
}

FileStamp FileStamp::ofDescriptor(int fd, FileIdentity* identity)
{
#ifdef Q_OS_WIN
    struct _stat64 st
    {
    };
    if (::_fstat64(fd, &st) != 0)
        return {};
    if (identity)
        *identity = FileIdentity::ofDescriptor(fd);
    return fromStat(st);
#else
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    // Filled in only once fstat has succeeded, so a failure leaves the caller's identity as it
    // was; a file that is not regular still gets one, beside its default stamp.
    if (identity)
        *identity = {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
    return fromStat(st);
#endif
}
