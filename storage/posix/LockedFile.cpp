/*
 * Opens a file under an flock lock and reads and writes it at given offsets. openLocked() first
 * gets a descriptor, then polls for the lock until the deadline; the other methods work on that
 * descriptor. m_failure tells a file held elsewhere from one that cannot be opened or locked.
 */
#include "storage/LockedFile.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int LockPollMs = 20;
}

bool LockedFile::openLocked(const QString& path, Mode mode, const QDeadlineTimer& deadline)
{
    const QByteArray native = QFile::encodeName(path);
    do {
        // Non-blocking, so that a FIFO in the file's place cannot hang the open. The flag can
        // stay: it has no effect on the reads and writes of a regular file, the only kind kept open.
        m_fd = ::open(native.constData(),
                      (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_failure = Failure::CannotOpen;
        return false;
    }
    // LOCK_NB keeps the wait within the deadline; one that has already expired still gets one try.
    while (::flock(m_fd, (mode == Mode::ReadShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        // Taken before close(), which may change errno.
        const bool held = errno == EWOULDBLOCK;
        if (errno == EINTR)
            continue;
        if (!held || deadline.hasExpired()) {
            close();
            m_failure = held ? Failure::InUse : Failure::CannotOpen;
            return false;
        }
        QThread::msleep(LockPollMs);
    }
    return true;
}

void LockedFile::closeDescriptor()
{
    ::close(m_fd);
}

int LockedFile::permissionBits() const
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    // Drops the file type: 0100644 gives 0644.
    return static_cast<int>(st.st_mode & 0777);
}

qint64 LockedFile::readAt(char* data, qint64 maxSize, qint64 position) const
{
    ssize_t got = -1;
    do {
        // pread leaves the descriptor's offset alone; it may return fewer bytes than asked for,
        // and 0 at the end of the file.
        got = ::pread(m_fd, data, static_cast<size_t>(std::min<qint64>(maxSize, SSIZE_MAX)), position);
    } while (got < 0 && errno == EINTR);
    return got;
}

qint64 LockedFile::writeAt(const char* data, qint64 size, qint64 position) const
{
    ssize_t put = -1;
    do {
        put = ::pwrite(m_fd, data, static_cast<size_t>(std::min<qint64>(size, INT_MAX)), position);
    } while (put < 0 && errno == EINTR);
    return put;
}
