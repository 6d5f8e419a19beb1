#include "profile/FileStamp.h"

#include <QFile>

#ifdef Q_OS_WIN
#include "profile/WidePath.h"

#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace {

#ifdef Q_OS_WIN
// Windows keeps modification times as FILETIME: 100 ns steps since 1601-01-01.
constexpr qint64 UnixEpochInFileTime = 116'444'736'000'000'000;

FileStamp fromAttributes(DWORD attributes, FILETIME modified, DWORD sizeHigh, DWORD sizeLow)
{
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return {};
    const qint64 ticks = (static_cast<qint64>(modified.dwHighDateTime) << 32) | modified.dwLowDateTime;
    return {(static_cast<qint64>(sizeHigh) << 32) | sizeLow, (ticks - UnixEpochInFileTime) * 100};
}
#else
FileStamp fromStat(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return {};
    return {static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<qint64>(st.st_mtim.tv_nsec)};
}
#endif

} // namespace

FileStamp FileStamp::ofPath(const QString& path)
{
#ifdef Q_OS_WIN
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    return fromAttributes(data.dwFileAttributes, data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow);
#else
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return fromStat(st);
#endif
}

FileStamp FileStamp::ofDescriptor(int fd, FileIdentity* identity)
{
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return {};
    if (identity)
        *identity = FileIdentity::ofDescriptor(fd);
    return fromAttributes(info.dwFileAttributes, info.ftLastWriteTime, info.nFileSizeHigh, info.nFileSizeLow);
#else
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    if (identity)
        *identity = {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
    return fromStat(st);
#endif
}
