#include "storage/DiskSync.h"

#include "storage/posix/InjectedFaults.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace DiskSync {

bool syncDescriptor(int fd)
{
    if (InjectedFaults::armed(InjectedFaults::Call::FileFlush)) {
        char name[4096] = {};
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        if (::readlink(link.constData(), name, sizeof name - 1) > 0 &&
            InjectedFaults::hits(InjectedFaults::Call::FileFlush, name))
            return false;
    }
    // The data and what is needed to read it back (the size); a modification time may lag.
    int rc = 0;
    do {
        rc = ::fdatasync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (InjectedFaults::hits(InjectedFaults::Call::FolderFlush, folder.constData()))
        return false;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // A folder's entries are its data, but fsync is what every filesystem honours for a folder.
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // Filesystems that keep no folder on the disk to flush say so with EINVAL.
    const bool flushed = rc == 0 || errno == EINVAL || errno == ENOTSUP;
    ::close(fd);
    return flushed;
}

} // namespace DiskSync
