#include "storage/FileIdentity.h"

#include <sys/stat.h>

FileIdentity FileIdentity::ofDescriptor(int fd)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return {};
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), true};
}
