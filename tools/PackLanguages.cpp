// Build-time tool: packs the language files into the ZIP archive that the programs embed.
//   PackLanguages <archive> <file>...
// Each file goes to the archive's root under its own name. "Languages.txt" is stored, every other
// file deflated. All members carry one fixed time stamp so that the same texts give the same bytes.

#include "ZipResource/ZipHandles.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

namespace {

// 2008-11-20 00:00:00 UTC. ZIP keeps local DOS time, so the build runs this tool with TZ=UTC.
constexpr time_t FixedModificationTime = 1227139200;

using ZipHandles::Archive;
using ZipHandles::Source;

std::string baseName(const std::string& path)
{
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool fail(const std::string& what, const char* reason)
{
    std::fprintf(stderr, "PackLanguages: %s: %s\n", what.c_str(), reason);
    return false;
}

bool addFile(zip_t* archive, const std::string& path)
{
    const std::string name = baseName(path);
    Source source(zip_source_file(archive, path.c_str(), 0, -1));
    if (!source)
        return fail(path, zip_strerror(archive));
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return fail(path, zip_strerror(archive));
    // The archive owns the source from here on.
    source.release();

    const zip_int32_t method = name == "Languages.txt" ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, entry, method, 9) != 0 ||
        zip_file_set_mtime(archive, entry, FixedModificationTime, 0) != 0)
        return fail(path, zip_strerror(archive));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: PackLanguages <archive> <file>...\n");
        return 2;
    }

    const std::string output = argv[1];

    int errorCode = 0;
    Archive archive(zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        fail(output, zip_error_strerror(&error));
        zip_error_fini(&error);
        return 1;
    }

    for (int i = 2; i < argc; ++i) {
        if (!addFile(archive.get(), argv[i]))
            return 1;
    }

    // zip_close writes the archive and frees the handle only when it succeeds.
    if (zip_close(archive.get()) != 0) {
        fail(output, zip_strerror(archive.get()));
        return 1;
    }
    archive.release();
    return 0;
}
