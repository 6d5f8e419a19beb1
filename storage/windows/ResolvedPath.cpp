#include "storage/ResolvedPath.h"

#include "storage/windows/WidePath.h"

#include <string>

namespace ResolvedPath {

QString of(const QString& path)
{
    // The name the system gives the open file, with every link and junction on the way resolved.
    // Opened for its attributes only and shared every way, so that another program's lock does
    // not matter.
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    if (length >= name.size()) {
        name.resize(length);
        length = ::GetFinalPathNameByHandleW(handle, name.data(), DWORD(name.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(handle);
    if (length == 0 || length >= name.size())
        return path;
    QString resolved = QString::fromWCharArray(name.data(), qsizetype(length));
    // The answer always carries the "\\?\" prefix; a share's is "\\?\UNC\server\share".
    if (resolved.startsWith(u"\\\\?\\UNC\\"))
        resolved = QStringLiteral("\\\\") + resolved.mid(8);
    else if (resolved.startsWith(u"\\\\?\\"))
        resolved = resolved.mid(4);
    const QString given = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    resolved = QDir::fromNativeSeparators(resolved);
    // A path that names the file itself stays as the user gave it (its letter case, its short
    // names); only a link on the way gives another one.
    return resolved.compare(given, Qt::CaseInsensitive) == 0 ? path : resolved;
}

} // namespace ResolvedPath
