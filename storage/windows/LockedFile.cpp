/*
 * Opens a file with a share mode that serves as its lock, and reads and writes it at given
 * positions. openLocked() repeats the whole open while another holder is in the way, until the
 * deadline passes; any other error ends it at once.
 */
#include "storage/LockedFile.h"

#include "storage/windows/WidePath.h"

#include <QThread>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace {
constexpr int LockPollMs = 20;
}

bool LockedFile::openLocked(const QString& path, Mode mode, const QDeadlineTimer& deadline)
{
    // Windows denies other opens while the file is held, which is the lock.
    const int flags = (mode == Mode::ReadWrite ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT;
    // Shared readers deny only writers, so several can hold the file together; the other modes
    // deny further readers and writers alike.
    const int share = mode == Mode::ReadShared ? _SH_DENYWR : _SH_DENYRW;
    for (;;) {
        if (_wsopen_s(&m_fd, widePath(path).c_str(), flags, share, _S_IREAD | _S_IWRITE) == 0)
            return true;
        m_fd = -1;
        const bool held = _doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION;
        if (!held || deadline.hasExpired()) {
            m_failure = held ? Failure::InUse : Failure::CannotOpen;
            return false;
        }
        QThread::msleep(LockPollMs);
    }
}

void LockedFile::closeDescriptor()
{
    ::_close(m_fd);
}

int LockedFile::permissionBits() const
{
    struct _stat64 st
    {
    };
    if (m_fd < 0 || ::_fstat64(m_fd, &st) != 0)
        return -1;
    // A writable file gives 0600, a read-only one 0400.
    return st.st_mode & (_S_IREAD | _S_IWRITE);
}

qint64 LockedFile::readAt(char* data, qint64 maxSize, qint64 position) const
{
    // The seek moves the descriptor's one position, so reads and writes on it must not overlap.
    if (::_lseeki64(m_fd, position, SEEK_SET) < 0)
        return -1;
    return ::_read(m_fd, data, static_cast<unsigned>(std::min<qint64>(maxSize, INT_MAX)));
}

qint64 LockedFile::writeAt(const char* data, qint64 size, qint64 position) const
{
    if (::_lseeki64(m_fd, position, SEEK_SET) < 0)
        return -1;
    return ::_write(m_fd, data, static_cast<unsigned>(std::min<qint64>(size, INT_MAX)));
}
