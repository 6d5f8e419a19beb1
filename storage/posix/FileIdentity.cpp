#include "profile/FileIdentity.h"

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

FileIdentity FileIdentity::ofDescriptor(int fd)
{
#ifdef Q_OS_WIN
    // The C runtime's stat has no inode on Windows; the handle's information has the file ID.
    BY_HANDLE_FILE_INFORMATION info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return {};
    return {info.dwVolumeSerialNumber, (quint64{info.nFileIndexHigh} << 32) | info.nFileIndexLow, true};
#else
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
#endif
}
