#include "storage/DiskSync.h"

#include <io.h>
#include <windows.h>

namespace DiskSync {

bool syncDescriptor(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && ::FlushFileBuffers(handle);
}

bool syncFolderOf(const QString&)
{
    // NTFS keeps a rename durable with the file itself.
    return true;
}

} // namespace DiskSync
