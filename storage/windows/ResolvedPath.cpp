#include "storage/ResolvedPath.h"

namespace ResolvedPath {

QString of(const QString& path)
{
    // Kept as given on Windows, where save folders are seldom links; the side files never follow
    // a link at their own names (SideFile).
    return path;
}

} // namespace ResolvedPath
