/*
 * Carries out the platform-independent part of SideFile: write() repeats short writes until every
 * byte is out, and destruction closes the descriptor.
 */
#include "storage/SideFile.h"

#include "storage/DiskSync.h"

SideFile::~SideFile()
{
    close();
}

bool SideFile::write(const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 put = writeSome(data, size);
        if (put <= 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

bool SideFile::sync()
{
    return m_fd >= 0 && DiskSync::syncDescriptor(m_fd);
}
