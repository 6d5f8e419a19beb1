#include "storage/FileOrigin.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

qint64 nanoseconds(const struct statx_timestamp& t)
{
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileOrigin statxAt(int dirfd, const char* name, int flags)
{
    struct statx st
    {
    };
    if (::statx(dirfd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return {};
    FileOrigin origin;
    // The device number as stat gives it, so that the identity matches FileIdentity's.
    origin.identity = {static_cast<quint64>(makedev(st.stx_dev_major, st.stx_dev_minor)), st.stx_ino, true};
    if (st.stx_mask & STATX_BTIME)
        origin.bornNs = nanoseconds(st.stx_btime);
    origin.modifiedNs = nanoseconds(st.stx_mtime);
    origin.changedNs = nanoseconds(st.stx_ctime);
    origin.links = st.stx_nlink;
    return origin;
}

} // namespace

FileOrigin FileOrigin::ofDescriptor(int fd)
{
    return statxAt(fd, "", AT_EMPTY_PATH);
}

FileOrigin FileOrigin::ofPath(const QString& path)
{
    return statxAt(AT_FDCWD, QFile::encodeName(path).constData(), 0);
}
