#pragma once

#include <QString>

// The file a path names, with every link on the way to it resolved. A file's lock, journal and
// side copies belong to the file, not to one of its names: a file reached through a linked
// folder or a link at its name sees the same journal as through its real path.
namespace ResolvedPath {

// The resolved path of an existing file; `path` itself where it cannot be resolved (a missing
// file, a folder that cannot be read). Where the system resolves no links, `path` as it is.
QString of(const QString& path);

} // namespace ResolvedPath
