#include "storage/ResolvedPath.h"

namespace ResolvedPath {

QString of(const QString& path)
{
    // A profile's folder is reached by its own name on Windows; the side files are made without
    // following a link at their names (SideFile).
    return path;
}

} // namespace ResolvedPath
