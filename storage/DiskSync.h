#pragma once

#include <QString>

// Flushing files to the disk, so that a backup or a patched file survives a crash or a power
// cut that comes right after the save.
namespace DiskSync {

// Flushes an open file's data to the disk; false when the system reports a failure.
bool syncDescriptor(int fd);

// Flushes the folder holding `path`, so that a file just renamed into it stays there. False
// where the system reports a failure; a filesystem that cannot flush a folder at all is none.
bool syncFolderOf(const QString& path);

} // namespace DiskSync
