#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <vector>

// Bytes to be written at a position of a file, in place.
struct FileWrite
{
    qint64 position = 0;
    QByteArray bytes;
};

// A run of bytes of a file: where a format allows a patch to write.
struct ByteRange
{
    qint64 start = 0;
    qint64 size = 0;

    bool contains(qint64 position) const { return position >= start && position - start < size; }
};

// What the file's format says of a file's bytes: nothing when they are no file of that format,
// otherwise the ranges that a save of it writes. A journal is replayed only into a file the
// format knows, and only inside those ranges.
using WritableRanges = std::optional<std::vector<ByteRange>>;
