#include "storage/SideFile.h"

#include "storage/windows/WidePath.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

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

} // namespace

bool SideFile::createNew(const QString& path, int permissionBits)
{
    close();
    Q_UNUSED(permissionBits);
    m_fd = openHandle(path, GENERIC_WRITE, CREATE_NEW);
    const DWORD error = ::GetLastError();
    m_refusedByFolder = m_fd < 0 && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS;
    return m_fd >= 0;
}

bool SideFile::openExisting(const QString& path)
{
    close();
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
    return true;
}

qint64 SideFile::writeSome(const char* data, qint64 size)
{
    return ::_write(m_fd, data, static_cast<unsigned>(std::min<qint64>(size, INT_MAX)));
}

bool SideFile::truncate(qint64 size)
{
    return m_fd >= 0 && ::_chsize_s(m_fd, size) == 0;
}

bool SideFile::setPermissions(int permissionBits)
{
    // A new file on Windows takes the folder's access rules, as the patched file did.
    Q_UNUSED(permissionBits);
    return m_fd >= 0;
}

void SideFile::close()
{
    if (m_fd >= 0) {
        ::_close(m_fd);
        m_fd = -1;
    }
}

SideFile::Kind SideFile::kindOf(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A folder missing on the way to the name means nothing has it either.
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Unreachable;
    }
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::Link;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) ? Kind::Other : Kind::Regular;
}

bool SideFile::remove(const QString& path)
{
    return ::DeleteFileW(widePath(path).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool SideFile::replace(const QString& from, const QString& to)
{
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool SideFile::addName(const QString& from, const QString& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails where `to` exists; `from` goes away.
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_WRITE_THROUGH);
}

bool SideFile::readRegular(const QString& path, qint64 maxSize, QByteArray& bytes)
{
    const int fd = openHandle(path, GENERIC_READ, OPEN_EXISTING);
    if (fd < 0)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    const DWORD notPlain = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    bool ok = ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & notPlain) == 0;
    const qint64 size = (qint64{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    ok = ok && size <= maxSize;
    if (ok) {
        bytes.resize(size);
        qint64 done = 0;
        while (ok && done < size) {
            const qint64 got = ::_read(fd, bytes.data() + done, static_cast<unsigned>(size - done));
            ok = got > 0;
            done += got;
        }
    }
    ::_close(fd);
    return ok;
}
