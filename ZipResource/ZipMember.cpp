#include "ZipResource/ZipMember.h"

#include "ZipResource/ZipBytes.h"

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;
using ZipBytes::holds;
using ZipBytes::u16;
using ZipBytes::u32;

namespace {

constexpr quint32 LocalSignature = 0x04034b50;
constexpr qsizetype LocalSize = 30;
constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;
constexpr quint16 EncryptedFlag = 0x0001;
// Sizes and CRC follow the data instead of sitting in the local header.
constexpr quint16 DescriptorFlag = 0x0008;
// Deflate makes at most 258 bytes of one bit of input, a little more than 1,032 for each byte.
constexpr qint64 MaxDeflateRatio = 1033;

ZipResult<QByteArray> inconsistent()
{
    return ZipResult<QByteArray>::failed(u"Zip archive inconsistent"_s);
}

// The member's data, once its local header names the member, the method and, unless a data
// descriptor follows, the sizes and CRC that the central directory gives.
std::optional<QByteArrayView> localData(QByteArrayView archive, const ZipEntry& entry)
{
    const qint64 at = entry.localHeaderOffset;
    if (!holds(archive, at, LocalSize) || u32(archive, at) != LocalSignature)
        return std::nullopt;
    const quint16 nameSize = u16(archive, at + 26);
    const qint64 dataAt = at + LocalSize + nameSize + u16(archive, at + 28);
    if (!holds(archive, dataAt, entry.compressedSize) || u16(archive, at + 8) != entry.method ||
        archive.sliced(at + LocalSize, nameSize) != entry.name)
        return std::nullopt;
    if (!(u16(archive, at + 6) & DescriptorFlag) &&
        (u32(archive, at + 14) != entry.crc || u32(archive, at + 18) != entry.compressedSize ||
         u32(archive, at + 22) != entry.size))
        return std::nullopt;
    return archive.sliced(dataAt, entry.compressedSize);
}

// Raw deflate data (no zlib header) into exactly `size` bytes.
ZipResult<QByteArray> inflated(QByteArrayView data, quint32 size)
{
    if (size > data.size() * MaxDeflateRatio + 8)
        return inconsistent();
    if (size == 0)
        return ZipResult<QByteArray>::of({});
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return ZipResult<QByteArray>::failed(u"Zlib error: "_s + QString::fromLatin1(stream.msg));
    // zlib reads its input through a pointer to non-const bytes but does not write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = size;
    const int status = inflate(&stream, Z_FINISH);
    const QString message = stream.msg ? QString::fromLatin1(stream.msg) : QString();
    const bool whole = status == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return ZipResult<QByteArray>::failed(u"Zlib error: "_s + (message.isEmpty() ? u"data cut short"_s : message));
    return ZipResult<QByteArray>::of(bytes);
}

} // namespace

ZipResult<QByteArray> ZipMember::extract(QByteArrayView archive, const ZipEntry& entry)
{
    if (entry.flags & EncryptedFlag)
        return ZipResult<QByteArray>::failed(u"Encrypted members are not read"_s);
    if (entry.method != Stored && entry.method != Deflated)
        return ZipResult<QByteArray>::failed(u"Compression method not supported"_s);
    const std::optional<QByteArrayView> data = localData(archive, entry);
    if (!data || (entry.method == Stored && entry.compressedSize != entry.size))
        return inconsistent();

    ZipResult<QByteArray> bytes =
        entry.method == Stored ? ZipResult<QByteArray>::of(data->toByteArray()) : inflated(*data, entry.size);
    if (bytes &&
        crc32(0, reinterpret_cast<const Bytef*>(bytes.value().constData()), static_cast<uInt>(entry.size)) != entry.crc)
        return ZipResult<QByteArray>::failed(u"CRC error"_s);
    return bytes;
}
