#include "ZipResource/ZipDirectory.h"

#include "ZipResource/ZipBytes.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using ZipBytes::holds;
using ZipBytes::u16;
using ZipBytes::u32;

namespace {

constexpr quint32 EndSignature = 0x06054b50;
constexpr qsizetype EndSize = 22;
constexpr qsizetype MaxCommentSize = 0xffff;
constexpr quint32 EntrySignature = 0x02014b50;
constexpr qsizetype EntrySize = 46;

// The end of the central directory: the last record with its signature whose comment ends within
// the archive. A comment may hold the signature too, so the search runs from the end backwards.
qsizetype findEnd(QByteArrayView archive)
{
    const qsizetype last = archive.size() - EndSize;
    const qsizetype first = std::max<qsizetype>(0, last - MaxCommentSize);
    for (qsizetype at = last; at >= first; --at) {
        if (u32(archive, at) == EndSignature && holds(archive, at + EndSize, u16(archive, at + 20)))
            return at;
    }
    return -1;
}

// Member names fold only the letters A to Z; every other character must match exactly, whatever
// the locale.
char16_t foldAsciiLetter(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool sameMemberName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAsciiLetter(a[i].unicode()) != foldAsciiLetter(b[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

ZipResult<ZipDirectory> ZipDirectory::read(QByteArrayView archive)
{
    const qsizetype end = archive.size() < EndSize ? -1 : findEnd(archive);
    if (end < 0)
        return ZipResult<ZipDirectory>::failed(u"Not a zip archive"_s);

    const quint16 disk = u16(archive, end + 4);
    const quint16 directoryDisk = u16(archive, end + 6);
    const quint16 entriesOnDisk = u16(archive, end + 8);
    const quint16 entryCount = u16(archive, end + 10);
    const quint32 directorySize = u32(archive, end + 12);
    const quint32 directoryOffset = u32(archive, end + 16);
    if (entryCount == 0xffff || directorySize == 0xffffffff || directoryOffset == 0xffffffff)
        return ZipResult<ZipDirectory>::failed(u"ZIP64 archives are not read"_s);
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != entryCount)
        return ZipResult<ZipDirectory>::failed(u"Multi-disk zip archives not supported"_s);
    if (qint64(directoryOffset) + directorySize > end)
        return ZipResult<ZipDirectory>::failed(u"Zip archive inconsistent"_s);

    const QByteArrayView directory = archive.sliced(directoryOffset, directorySize);
    QList<ZipEntry> entries;
    entries.reserve(entryCount);
    qsizetype at = 0;
    for (quint16 i = 0; i < entryCount; ++i) {
        if (!holds(directory, at, EntrySize) || u32(directory, at) != EntrySignature)
            return ZipResult<ZipDirectory>::failed(u"Zip archive inconsistent"_s);
        const quint16 nameSize = u16(directory, at + 28);
        const qsizetype recordSize = EntrySize + nameSize + u16(directory, at + 30) + u16(directory, at + 32);
        if (!holds(directory, at, recordSize) || u16(directory, at + 34) != 0)
            return ZipResult<ZipDirectory>::failed(u"Zip archive inconsistent"_s);
        entries.append({directory.sliced(at + EntrySize, nameSize), u16(directory, at + 8), u16(directory, at + 10),
                        u32(directory, at + 16), u32(directory, at + 20), u32(directory, at + 24),
                        u32(directory, at + 42)});
        at += recordSize;
    }
    if (at != directory.size())
        return ZipResult<ZipDirectory>::failed(u"Zip archive inconsistent"_s);
    return ZipResult<ZipDirectory>::of(ZipDirectory(std::move(entries)));
}

const ZipEntry* ZipDirectory::find(QStringView name) const
{
    for (const ZipEntry& entry : m_entries) {
        if (sameMemberName(QString::fromUtf8(entry.name), name))
            return &entry;
    }
    return nullptr;
}
