#pragma once

#include <QtGlobal>

// Files that are read whole (a file being patched, one a journal is replayed into, a copy a
// restore or an apply reads) are a few dozen kilobytes; anything larger than this is refused
// without being read, so that a huge or sparse file at such a name costs nothing.
namespace WholeFile {

constexpr qint64 MaxSize = qint64(64) * 1024 * 1024;

} // namespace WholeFile
