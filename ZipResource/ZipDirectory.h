#pragma once

#include "ZipResource/ZipResult.h"

#include <QByteArrayView>
#include <QList>
#include <QStringView>

// One member as the archive's central directory lists it.
struct ZipEntry
{
    QByteArrayView name;
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 localHeaderOffset = 0;
};

// The central directory of a ZIP archive held in memory: its members in the order it lists them.
// Only what one archive on one disk without ZIP64 can hold; the views point into the archive.
class ZipDirectory
{
public:
    static ZipResult<ZipDirectory> read(QByteArrayView archive);

    const QList<ZipEntry>& entries() const { return m_entries; }
    // The first member whose name, read as UTF-8, matches `name` with the letters A to Z folded.
    const ZipEntry* find(QStringView name) const;

private:
    explicit ZipDirectory(QList<ZipEntry> entries) : m_entries(std::move(entries)) {}

    QList<ZipEntry> m_entries;
};
