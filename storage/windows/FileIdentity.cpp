#include "storage/FileIdentity.h"

#include <io.h>
#include <windows.h>

FileIdentity FileIdentity::ofDescriptor(int fd)
{
    // The C runtime's stat has no inode on Windows; the handle's information has the file ID.
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return {};
    return {info.dwVolumeSerialNumber, (quint64{info.nFileIndexHigh} << 32) | info.nFileIndexLow, true};
}
