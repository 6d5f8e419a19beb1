#include "profile/LockedFile.h"

#include "profile/DiskSync.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <climits>

#ifdef Q_OS_WIN
#include "profile/WidePath.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
constexpr int LockPollMs = 20;
}

LockedFile::~LockedFile()
{
    close();
}

bool LockedFile::open(const QString& path, Mode mode, int lockWaitMs)
{
    close();
    const bool write = mode == Mode::ReadWrite;
    QDeadlineTimer deadline(lockWaitMs);
#ifdef Q_OS_WIN
    // Windows denies other opens while the file is held, which is the lock.
    const int flags = (write ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT;
    const int share = mode == Mode::ReadShared ? _SH_DENYWR : _SH_DENYRW;
    for (;;) {
        if (_wsopen_s(&m_fd, widePath(path).c_str(), flags, share, _S_IREAD | _S_IWRITE) == 0)
            break;
        m_fd = -1;
        const bool held = _doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION;
        if (!held || deadline.hasExpired()) {
            m_failure = held ? Failure::InUse : Failure::CannotOpen;
            return false;
        }
        QThread::msleep(LockPollMs);
    }
#else
    const QByteArray native = QFile::encodeName(path);
    do {
        // Non-blocking, so that a FIFO in the profile's place cannot hang the open. The flag can
        // stay: it has no effect on the reads and writes of a regular file, the only kind kept open.
        m_fd = ::open(native.constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_failure = Failure::CannotOpen;
        return false;
    }
    while (::flock(m_fd, (mode == Mode::ReadShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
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
#endif
    // Taken under the lock. A directory, a FIFO or a device opens too, but only a regular file
    // is a profile.
    m_openedStamp = FileStamp::ofDescriptor(m_fd, &m_identity);
    if (!m_openedStamp.isValid() ||
        !QIODevice::open((write ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered)) {
        close();
        m_failure = Failure::CannotOpen;
        return false;
    }
    return true;
}

void LockedFile::close()
{
    if (isOpen())
        QIODevice::close();
    if (m_fd >= 0) {
        // Closing the descriptor releases the lock.
#ifdef Q_OS_WIN
        ::_close(m_fd);
#else
        ::close(m_fd);
#endif
        m_fd = -1;
    }
    m_failure = Failure::None;
    m_openedStamp = {};
    m_identity = {};
    m_digesting = false;
}

int LockedFile::permissionBits() const
{
#ifdef Q_OS_WIN
    struct _stat64 st
    {
    };
    if (m_fd < 0 || ::_fstat64(m_fd, &st) != 0)
        return -1;
    return st.st_mode & (_S_IREAD | _S_IWRITE);
#else
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 0777);
#endif
}

bool LockedFile::digestToEnd(quint64& digest)
{
    if (!m_digesting)
        return false;
    // Reading from where the digest stopped brings it to the end through readData. The file is
    // locked: where it ended when opened is its end, without a read to confirm it.
    if (m_digest.length() == m_openedStamp.size) {
        digest = m_digest.value();
        return true;
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    const qint64 resume = pos();
    while (m_digest.length() != m_openedStamp.size) {
        if (!seek(m_digest.length()))
            return false;
        const qint64 got = read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
    }
    seek(resume);
    digest = m_digest.value();
    return true;
}

qint64 LockedFile::size() const
{
    return stamp().size;
}

bool LockedFile::sync()
{
    return m_fd >= 0 && DiskSync::syncDescriptor(m_fd);
}

FileStamp LockedFile::stamp() const
{
    return m_fd >= 0 ? FileStamp::ofDescriptor(m_fd) : FileStamp{};
}

qint64 LockedFile::readData(char* data, qint64 maxSize)
{
    // A short read is no error; the caller asks again for the rest.
#ifdef Q_OS_WIN
    if (::_lseeki64(m_fd, pos(), SEEK_SET) < 0)
        return -1;
    const qint64 got = ::_read(m_fd, data, static_cast<unsigned>(std::min<qint64>(maxSize, INT_MAX)));
#else
    ssize_t got = -1;
    do {
        got = ::pread(m_fd, data, static_cast<size_t>(std::min<qint64>(maxSize, SSIZE_MAX)), pos());
    } while (got < 0 && errno == EINTR);
#endif
    // Bytes read a second time are in the digest already; bytes after a gap wait for digestToEnd.
    const qint64 at = pos();
    const qint64 next = m_digest.length();
    if (m_digesting && got > 0 && at <= next && at + got > next)
        m_digest.add(QByteArrayView(data + (next - at), got - (next - at)));
    return got;
}

qint64 LockedFile::writeData(const char* data, qint64 size)
{
    // Writes until all is written or the system refuses; a write that stops early returns what
    // it wrote, one that writes nothing -1.
    qint64 written = 0;
    while (written < size) {
        const qint64 chunk = std::min<qint64>(size - written, INT_MAX);
#ifdef Q_OS_WIN
        if (::_lseeki64(m_fd, pos() + written, SEEK_SET) < 0)
            break;
        const qint64 put = ::_write(m_fd, data + written, static_cast<unsigned>(chunk));
#else
        const qint64 put = ::pwrite(m_fd, data + written, static_cast<size_t>(chunk), pos() + written);
        if (put < 0 && errno == EINTR)
            continue;
#endif
        if (put <= 0)
            break;
        written += put;
    }
    return written > 0 || size == 0 ? written : -1;
}
