#pragma once

#include <QByteArray>
#include <QList>
#include <memory>
#include <utility>
#include <zip.h>

// ZIP archives made in memory for the suites of the embedded archive; they link libzip.
namespace ZipArchives {

using Member = std::pair<QByteArray, QByteArray>; // name, content

// A ZIP archive built in memory, each member deflated unless stored is asked for.
inline QByteArray makeArchive(const QList<Member>& members, zip_int32_t method = ZIP_CM_DEFLATE)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!buffer)
        return {};
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> bufferOwner(buffer, &zip_source_free);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (!archive)
        return {};
    // The buffer has to outlive the archive that writes into it.
    zip_source_keep(buffer);
    for (const auto& [name, content] : members) {
        zip_source_t* data =
            zip_source_buffer(archive, content.constData(), static_cast<zip_uint64_t>(content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), data, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return {};
    }

    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0)
        return {};
    bytes.resize(static_cast<qsizetype>(stat.size));
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    return read == static_cast<zip_int64_t>(stat.size) ? bytes : QByteArray();
}

} // namespace ZipArchives
