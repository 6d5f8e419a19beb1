/*
 * Makes the POSIX system calls behind SideFile. An object holds at most one descriptor in m_fd,
 * set by createNew() or openExisting() and used by the writing methods, while the static methods
 * work on names alone. Failures are sorted by errno, which an injected fault sets too, so that it
 * takes the same way as a real one.
 */
#include "storage/SideFile.h"

#include "storage/posix/InjectedFaults.h"

#include <QFile>

#include <algorithm>
#include <climits>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns -1 with errno kept for the caller. O_NOFOLLOW covers the last component only; links
// among the folders on the way are followed.
int openNoFollow(const QString& path, int flags, int permissionBits = 0)
{
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        // Non-blocking, so that a FIFO at the name cannot hang the open.
        fd = ::open(native.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissionBits);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A regular file with no other name: rewriting it changes no file elsewhere.
bool isLoneRegular(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

} // namespace

bool SideFile::createNew(const QString& path, int permissionBits)
{
    close();
    // Created for the owner only; the caller gives it its final permissions once it is written.
    const bool injected = InjectedFaults::hits(InjectedFaults::Call::CreateNew, QFile::encodeName(path).constData());
    // 0644 gives 0600 and 0444 gives 0400; the mode does not stop writing through this descriptor.
    // A negative value gives 0600, and setPermissions() with it changes nothing.
    m_fd = injected ? -1 : openNoFollow(path, O_WRONLY | O_CREAT | O_EXCL, permissionBits & 0600);
    // EEXIST is not among these: the name is taken, which is no refusal by the folder.
    m_refusedByFolder = m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENAMETOOLONG ||
                                     errno == ENOSPC || errno == EDQUOT || errno == EIO);
    if (m_fd >= 0)
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return m_fd >= 0;
}

bool SideFile::openExisting(const QString& path)
{
    close();
    m_fd = openNoFollow(path, O_WRONLY);
    if (m_fd < 0)
        return false;
    // Checked on the descriptor, so the file tested is the one written. The open did not truncate,
    // so a refused file keeps its bytes.
    if (!isLoneRegular(m_fd)) {
        close();
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

qint64 SideFile::writeSome(const char* data, qint64 size)
{
    qint64 put = -1;
    do {
        put = ::write(m_fd, data, static_cast<size_t>(std::min<qint64>(size, INT_MAX)));
    } while (put < 0 && errno == EINTR);
    return put;
}

bool SideFile::truncate(qint64 size)
{
    // The offset stays: after writing 10 bytes, truncate(0) and another write leave 10 zero bytes
    // at the front.
    return m_fd >= 0 && ::ftruncate(m_fd, size) == 0;
}

bool SideFile::setPermissions(int permissionBits)
{
    if (m_fd < 0)
        return false;
    if (permissionBits < 0)
        return true;
    if (!InjectedFaults::hits(InjectedFaults::Call::Chmod) && ::fchmod(m_fd, static_cast<mode_t>(permissionBits)) == 0)
        return true;
    return errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP;
}

void SideFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a second close, such as the destructor's, do nothing.
        m_fd = -1;
    }
}

SideFile::Kind SideFile::kindOf(const QString& path)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(path);
    // ENOTDIR means that a part of the path used as a folder is none, so nothing can be there.
    if (InjectedFaults::hits(InjectedFaults::Call::Lstat, native.constData()) || ::lstat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unreachable;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

bool SideFile::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

bool SideFile::replace(const QString& from, const QString& to)
{
    // rename works only within one filesystem.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// After a hard link `from` keeps its name, after the fallback rename it has lost it; remove()
// counts a missing name as success, so it suits both.
bool SideFile::addName(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (!InjectedFaults::hits(InjectedFaults::Call::Link, target.constData()) &&
        ::link(source.constData(), target.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Filesystems without hard links (FAT, some network shares) may still rename without replacing.
    return !InjectedFaults::hits(InjectedFaults::Call::RenameNoReplace, target.constData()) &&
           ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
}

bool SideFile::readRegular(const QString& path, qint64 maxSize, QByteArray& bytes)
{
    const int fd = openNoFollow(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const qint64 size = st.st_size;
    ok = ok && size <= maxSize;
    if (ok) {
        bytes.resize(size);
        qint64 done = 0;
        while (ok && done < size) {
            const qint64 got = ::read(fd, bytes.data() + done, static_cast<size_t>(size - done));
            if (got < 0 && errno == EINTR)
                continue;
            // A read of 0 means the file shrank since fstat; that fails, with `bytes` already
            // resized.
            ok = got > 0;
            done += got;
        }
    }
    ::close(fd);
    return ok;
}
