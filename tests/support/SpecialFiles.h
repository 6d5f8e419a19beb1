#pragma once

#include <QString>

// Symbolic links and FIFOs that tests put where the program expects a plain file. On Linux they
// come from the system calls. Under Wine, which has no call that makes a Unix link and shows a
// Windows program a link as the file it points to, they are made by the host's own ln and
// mkfifo, which Wine starts as Unix programs: the case of a profile folder unpacked on Linux and
// played through Proton. On Windows itself a link comes from CreateSymbolicLinkW; there are no
// FIFOs in its file system.
namespace SpecialFiles {

// Each returns true once the thing is there. On false, `unsupported` tells why this system
// cannot make it (the test then skips with that text); empty, it is a failure.
bool makeSymbolicLink(const QString& target, const QString& link, QString& unsupported);
bool makeFifo(const QString& path, QString& unsupported);
// Removes a name that one of these made, which Wine may refuse to delete itself.
void remove(const QString& path);

// True for a Windows build running under Wine, whose file system is the host's.
bool underWine();

} // namespace SpecialFiles
