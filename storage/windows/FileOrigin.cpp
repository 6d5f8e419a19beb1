#include "storage/FileOrigin.h"

#include "storage/windows/WidePath.h"

#include <io.h>
#include <windows.h>

namespace {

// FILETIME and LARGE_INTEGER times: 100 ns steps since 1601-01-01.
qint64 nanoseconds(LONGLONG ticks)
{
    return static_cast<qint64>(ticks) * 100;
}

FileOrigin ofHandle(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    FILE_BASIC_INFO basic{};
    if (!::GetFileInformationByHandle(handle, &info) ||
        !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic))
        return {};
    FileOrigin origin;
    origin.identity = {info.dwVolumeSerialNumber, (quint64{info.nFileIndexHigh} << 32) | info.nFileIndexLow, true};
    // The creation time is left out: Wine, where the suite runs, may give the change time for
    // it, which a save's own writes move. The change time still tells a copy put in the file's
    // place from the file itself.
    origin.modifiedNs = nanoseconds(basic.LastWriteTime.QuadPart);
    origin.changedNs = nanoseconds(basic.ChangeTime.QuadPart);
    origin.links = info.nNumberOfLinks;
    return origin;
}

} // namespace

FileOrigin FileOrigin::ofDescriptor(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return handle == INVALID_HANDLE_VALUE ? FileOrigin{} : ofHandle(handle);
}

FileOrigin FileOrigin::ofPath(const QString& path)
{
    // Opened for its attributes only, shared every way, so that another program's lock does not matter.
    const HANDLE handle = ::CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const FileOrigin origin = ofHandle(handle);
    ::CloseHandle(handle);
    return origin;
}
