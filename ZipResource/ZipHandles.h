#pragma once

#include <memory>
#include <zip.h>

// Owning handles for libzip's objects, released on every path, for the build-time tool that packs
// the archive (the programs read it without libzip).
namespace ZipHandles {

struct SourceFreer
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Discards: the archive is only read, or written only by an explicit zip_close.
struct ArchiveDiscarder
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct MemberCloser
{
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};

using Source = std::unique_ptr<zip_source_t, SourceFreer>;
using Archive = std::unique_ptr<zip_t, ArchiveDiscarder>;
using Member = std::unique_ptr<zip_file_t, MemberCloser>;

} // namespace ZipHandles
