// Reads arbitrary text as a Steam libraryfolders.vdf, the one file of another program that the
// profile search parses. Besides crashes, it checks that a text which names libraries names the
// same ones inside one more block, as blocks are counted, not followed.
#include "discovery/SteamLibraryFolders.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList paths = SteamLibraryFolders::paths(text);
    if (!paths.isEmpty()) {
        // The line break ends a comment the text may end in.
        const QStringList nested = SteamLibraryFolders::paths("\"outer\" {\n" + text + "\n}");
        if (nested != paths) {
            std::fprintf(stderr, "invariant broken: one more block changed the libraries\n");
            std::abort();
        }
    }
    return 0;
}
