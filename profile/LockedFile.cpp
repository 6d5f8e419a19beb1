/*
 * Opens and locks a file through the system's own calls, then lends the descriptor to an
 * unbuffered QFile for reading and writing. The descriptor stays owned here, so close() ends both,
 * in that order.
 */
#include "profile/LockedFile.h"

#include "profile/DiskSync.h"

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

LockedFile::~LockedFile()
{
    close();
}

bool LockedFile::open(const QString& path, Mode mode)
{
    // A reused object lets go of its earlier file and lock first.
    close();
    const bool write = mode == Mode::ReadWrite;
#ifdef Q_OS_WIN
    // Windows denies other opens while the file is held, which is the lock.
    const int flags = (write ? _O_RDWR : _O_RDONLY) | _O_BINARY | _O_NOINHERIT;
    const int share = mode == Mode::ReadShared ? _SH_DENYWR : _SH_DENYRW;
    int fd = -1;
    if (_wsopen_s(&fd, reinterpret_cast<const wchar_t*>(path.utf16()), flags, share, _S_IREAD | _S_IWRITE) != 0)
        return false;
#else
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(native.constData(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // A directory opens read-only on Linux; it is no profile.
    struct stat st{};
    // LOCK_NB makes a held lock fail at once instead of waiting for its holder.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, (mode == Mode::ReadShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
#endif
    // Stored before Qt takes the descriptor, so that close() can release it if that fails.
    m_fd = fd;
    const QIODevice::OpenMode qtMode = (write ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered;
    if (!m_file.open(fd, qtMode, QFileDevice::DontCloseHandle)) {
        close();
        return false;
    }
    return true;
}

bool LockedFile::sync()
{
    // Qt's own data goes to the system first; only then can the descriptor's sync cover it.
    return m_fd >= 0 && m_file.flush() && DiskSync::syncDescriptor(m_fd);
}

FileStamp LockedFile::stamp() const
{
    return m_fd >= 0 ? FileStamp::ofDescriptor(m_fd) : FileStamp{};
}

void LockedFile::close()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_fd >= 0) {
#ifdef Q_OS_WIN
        ::_close(m_fd);
#else
        // Closing the descriptor releases the lock.
        ::close(m_fd);
#endif
        // Makes a second close, such as the destructor's after an explicit one, do nothing.
        m_fd = -1;
    }
}
