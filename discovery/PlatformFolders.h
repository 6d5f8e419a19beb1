#pragma once

#include "discovery/ProfileLocations.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the search asks of the system it runs on; each system has its own file.
namespace PlatformFolders {

// What tells one folder from another however it is reached; empty when there is no folder at
// `path`. One look at the disk: a libraryfolders.vdf may name thousands of libraries, and each
// costs one of these.
QString folderIdentity(const QString& path);

// The real location of an existing folder, so that a folder reached through a symbolic link
// counts once; empty when there is none.
QString realFolder(const QString& path);

// Up to `limit` bytes of the regular file at `path`; nothing when there is none there. A FIFO, a
// device or a socket planted where the search expects a file is never read, and opening it does
// not wait for a writer.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit);

// The platform, the home folder and the documents folder of the running system.
ProfileLocations::Environment systemFolders();

} // namespace PlatformFolders
