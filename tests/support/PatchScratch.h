#pragma once

#include "storage/ContentDigest.h"
#include "storage/JournalRecovery.h"
#include "storage/SafePatch.h"
#include "storage/SaveJournal.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// A file of patterned bytes in a fresh folder, for the tests of the safe patch, and the
// journals a program that can write beside it could plant.
namespace PatchScratch {

// Bytes without a simple pattern, the same on every run.
inline QByteArray patterned(qsizetype size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(i * 7 + (i >> 3) + 1));
    return bytes;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray patched(QByteArray bytes, const std::vector<FileWrite>& writes)
{
    for (const FileWrite& write : writes)
        bytes.replace(write.position, write.bytes.size(), write.bytes);
    return bytes;
}

// A format that knows every file and lets a patch write the given ranges.
inline JournalRecovery::FormatCheck writableAt(std::vector<ByteRange> ranges)
{
    return [ranges](QByteArrayView) -> WritableRanges { return ranges; };
}

// A file in a fresh folder, patched with short lock waits.
struct Scratch
{
    explicit Scratch(const QString& name = u"data.bin"_s) : path(dir.filePath(name)), before(patterned(256))
    {
        writeFile(path, before);
    }

    SafePatchResult apply(const std::vector<FileWrite>& writes, const FileFingerprint& expected = {})
    {
        return SafePatch::apply(path, writes, expected, options);
    }

    QString journal() const { return SaveJournal::pathOf(path); }

    QTemporaryDir dir;
    QString path;
    QByteArray before;
    SafePatch::Options options{writableAt({{0, 256}}), 100, false};
};

inline const std::vector<FileWrite> twoWrites{{8, "\x01\x02\x03\x04"_ba}, {200, "ABCD"_ba}};

// The journal a patch of `writes` into `content` would write, with valid checksums: what a
// program that can write beside the file could plant.
inline SaveJournal journalOf(const QByteArray& content, const std::vector<FileWrite>& writes)
{
    const QByteArray after = patched(content, writes);
    SaveJournal journal;
    journal.size = content.size();
    for (const FileWrite& write : writes) {
        for (qsizetype at = 0; at < write.bytes.size(); at += 4) {
            SaveJournal::Change change;
            change.position = write.position + at;
            std::copy_n(content.constData() + change.position, 4, change.before.begin());
            std::copy_n(after.constData() + change.position, 4, change.after.begin());
            journal.changes.push_back(change);
        }
    }
    // A journal lists its changes by position.
    std::stable_sort(
        journal.changes.begin(), journal.changes.end(),
        [](const SaveJournal::Change& a, const SaveJournal::Change& b) { return a.position < b.position; });
    journal.digestBefore = ContentDigest::of(content);
    journal.digestAfter = ContentDigest::of(after);
    return journal;
}

} // namespace PatchScratch
