/*
 * Builds a file's size and modification time in nanoseconds since 1970 from Windows attributes, by
 * path or by descriptor. Both ways end in fromAttributes(), and a failed query gives a default
 * stamp.
 */
#include "storage/FileStamp.h"

#include "storage/windows/WidePath.h"

#include <io.h>
#include <windows.h>

namespace {

// Windows keeps modification times as FILETIME: 100 ns steps since 1601-01-01.
constexpr qint64 UnixEpochInFileTime = 116'444'736'000'000'000;

FileStamp fromAttributes(DWORD attributes, FILETIME modified, DWORD sizeHigh, DWORD sizeLow)
{
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return {};
    const qint64 ticks = (static_cast<qint64>(modified.dwHighDateTime) << 32) | modified.dwLowDateTime;
    // Steps of 100 ns become nanoseconds: 10'000'000 ticks past the Unix epoch give 1'000'000'000,
    // one second. A sizeHigh of 1 with a sizeLow of 0 is 4 GiB.
    return {(static_cast<qint64>(sizeHigh) << 32) | sizeLow, (ticks - UnixEpochInFileTime) * 100};
}

} // namespace

FileStamp FileStamp::ofPath(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(widePath(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    return fromAttributes(data.dwFileAttributes, data.ftLastWriteTime, data.nFileSizeHigh, data.nFileSizeLow);
}

FileStamp FileStamp::ofDescriptor(int fd, FileIdentity* identity)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return {};
    // Filled before the attributes are judged, so it is set even where the stamp comes out
    // default.
    if (identity)
        *identity = FileIdentity::ofDescriptor(fd);
    return fromAttributes(info.dwFileAttributes, info.ftLastWriteTime, info.nFileSizeHigh, info.nFileSizeLow);
}
