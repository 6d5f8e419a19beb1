#include "profile/SideFile.h"

#include "profile/DiskSync.h"

#include <QFile>

#include <algorithm>
#include <climits>

#ifdef Q_OS_WIN
#include "profile/WidePath.h"

#include <QFileInfo>

#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN
// The name of what `handle` has open, with every link on the way to it resolved.
QString finalPathOf(HANDLE handle)
{
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    if (length >= name.size()) {
        name.resize(length);
        length = ::GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    }
    return length > 0 && length < name.size() ? QString::fromWCharArray(name.data(), length) : QString();
}

// True when `handle` has the file named `path` open, not one that a link at that name leads to.
// Wine shows a Windows program a Unix link as the file it points to, and opens through it even
// with FILE_FLAG_OPEN_REPARSE_POINT; only the handle's resolved name tells. The folder's name is
// resolved the same way, so links on the way to the folder do not count.
bool opensItsOwnName(HANDLE handle, const QString& path)
{
    const QFileInfo info(path);
    const HANDLE folder = ::CreateFileW(widePath(info.absolutePath()).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    const QString folderName = finalPathOf(folder);
    ::CloseHandle(folder);
    const QString name = finalPathOf(handle);
    return !folderName.isEmpty() && !name.isEmpty() &&
           name.compare(folderName + u'\\' + info.fileName(), Qt::CaseInsensitive) == 0;
}

// Opens `path` itself, never the target of a link there, and hands the handle to the C runtime.
int openHandle(const QString& path, DWORD access, DWORD disposition)
{
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), access, 0, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    if (disposition == OPEN_EXISTING && !opensItsOwnName(handle, path)) {
        ::CloseHandle(handle);
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}
#else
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
#endif

} // namespace

SideFile::~SideFile()
{
    close();
}

bool SideFile::createNew(const QString& path, int permissionBits)
{
    close();
#ifdef Q_OS_WIN
    Q_UNUSED(permissionBits);
    m_fd = openHandle(path, GENERIC_WRITE, CREATE_NEW);
    const DWORD error = ::GetLastError();
    m_refusedByFolder = m_fd < 0 && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS;
#else
    // Created for the owner only; the caller gives it its final permissions once it is written.
    m_fd = openNoFollow(path, O_WRONLY | O_CREAT | O_EXCL, permissionBits & 0600);
    m_refusedByFolder = m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
    if (m_fd >= 0)
        ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
#endif
    return m_fd >= 0;
}

bool SideFile::openExisting(const QString& path)
{
    close();
#ifdef Q_OS_WIN
    m_fd = openHandle(path, GENERIC_WRITE | GENERIC_READ, OPEN_EXISTING);
    if (m_fd < 0)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(m_fd));
    const DWORD notPlain = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    if (!::GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & notPlain) != 0 ||
        info.nNumberOfLinks != 1) {
        close();
        return false;
    }
#else
    m_fd = openNoFollow(path, O_WRONLY);
    if (m_fd < 0)
        return false;
    if (!isLoneRegular(m_fd)) {
        close();
        return false;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
#endif
    return true;
}

bool SideFile::write(const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 chunk = std::min<qint64>(size, INT_MAX);
#ifdef Q_OS_WIN
        const qint64 put = ::_write(m_fd, data, static_cast<unsigned>(chunk));
#else
        const qint64 put = ::write(m_fd, data, static_cast<size_t>(chunk));
        if (put < 0 && errno == EINTR)
            continue;
#endif
        if (put <= 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

bool SideFile::truncate(qint64 size)
{
#ifdef Q_OS_WIN
    return m_fd >= 0 && ::_chsize_s(m_fd, size) == 0;
#else
    return m_fd >= 0 && ::ftruncate(m_fd, size) == 0;
#endif
}

bool SideFile::setPermissions(int permissionBits)
{
#ifdef Q_OS_WIN
    // A new file on Windows takes the folder's access rules, as the profile did.
    Q_UNUSED(permissionBits);
    return m_fd >= 0;
#else
    return m_fd >= 0 && (permissionBits < 0 || ::fchmod(m_fd, static_cast<mode_t>(permissionBits)) == 0);
#endif
}

bool SideFile::sync()
{
    return m_fd >= 0 && DiskSync::syncDescriptor(m_fd);
}

void SideFile::close()
{
    if (m_fd >= 0) {
#ifdef Q_OS_WIN
        ::_close(m_fd);
#else
        ::close(m_fd);
#endif
        m_fd = -1;
    }
}

SideFile::Kind SideFile::kindOf(const QString& path)
{
#ifdef Q_OS_WIN
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? Kind::Missing : Kind::Other;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::Link;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) ? Kind::Other : Kind::Regular;
#else
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Kind::Missing : Kind::Other;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
#endif
}

bool SideFile::remove(const QString& path)
{
#ifdef Q_OS_WIN
    return ::DeleteFileW(widePath(path).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
#else
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
#endif
}

bool SideFile::replace(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

bool SideFile::addName(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING the move fails where `to` exists; `from` goes away.
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH);
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    // Filesystems without hard links (FAT, some network shares) may still rename without replacing.
    return ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
#endif
}

bool SideFile::readRegular(const QString& path, qint64 maxSize, QByteArray& bytes)
{
#ifdef Q_OS_WIN
    const int fd = openHandle(path, GENERIC_READ, OPEN_EXISTING);
    if (fd < 0)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    const DWORD notPlain = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    bool ok = ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & notPlain) == 0;
    const qint64 size = (qint64{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
#else
    const int fd = openNoFollow(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const qint64 size = st.st_size;
#endif
    ok = ok && size <= maxSize;
    if (ok) {
        bytes.resize(size);
        qint64 done = 0;
        while (ok && done < size) {
#ifdef Q_OS_WIN
            const qint64 got = ::_read(fd, bytes.data() + done, static_cast<unsigned>(size - done));
#else
            const qint64 got = ::read(fd, bytes.data() + done, static_cast<size_t>(size - done));
            if (got < 0 && errno == EINTR)
                continue;
#endif
            ok = got > 0;
            done += got;
        }
    }
#ifdef Q_OS_WIN
    ::_close(fd);
#else
    ::close(fd);
#endif
    return ok;
}
