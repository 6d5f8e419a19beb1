// Loads arbitrary bytes as a profile, then saves the table back into it. Whatever the bytes, the
// load must not crash and must keep at most 46 + 21 records, and the save must keep the file's
// size and change nothing but the 32-bit values at the positions the table names. The format
// check that decides which bytes a journal may write must know the bytes exactly when they load
// whole, and allow exactly the fields that the save writes.
#include "Invariant.h"
#include "profile/AchievementLimits.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileReader.h"
#include "storage/SideCopies.h"
#include "support/AnsweredSave.h"
#include "support/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Scratch files on a memory filesystem where there is one: every save syncs to the disk.
const QString& scratchPath()
{
    static const QTemporaryDir dir((QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) +
                                   u"/orvane-fuzz-XXXXXX"_s);
    static const QString path = dir.filePath(u"Profile.MassEffectProfile"_s);
    if (!dir.isValid())
        fail("no scratch folder");
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void patch(QByteArray& bytes, qint64 position, qint32 value)
{
    check(position >= 0 && position + 4 <= bytes.size(), "a position outside the file");
    qToLittleEndian<qint32>(value, bytes.data() + position);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& path = scratchPath();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Each input starts without copies: a profile that does not load whole keeps an earlier
    // backup, which would then be the previous input's.
    QFile::remove(SideCopies::backupPath(path));
    QFile::remove(SideCopies::originalPath(path));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            fail("cannot write the scratch profile");
    }

    AchievementTable table;
    RecordingMessages messages;
    messages.answerOk = true;
    ProfileDocument document(table);
    const LoadResult loaded = messages.take(document.load(path));
    const int records = table.recordCount();
    check(records <= AchievementLimits::Count + ProfileReader::CounterCount, "more than 46 + 21 records");
    check(!table.notificationsSuspended(), "notifications left suspended");
    switch (loaded) {
    case LoadResult::Loaded:
        check(records >= AchievementLimits::Count && messages.silent(), "a load without its records");
        break;
    case LoadResult::NotAProfile:
        check(messages.messages.size() == 1 && messages.errors.isEmpty(), "not a profile, but no message");
        break;
    case LoadResult::Damaged:
        check(messages.errors.size() == 1 && messages.messages.isEmpty(), "damaged, but no error");
        break;
    case LoadResult::CannotOpen:
    case LoadResult::InUse:
    case LoadResult::TooLarge:
        fail("the scratch profile did not open");
    }

    const WritableRanges allowed = ProfileFormat::writtenRanges(input);
    check(allowed.has_value() == (loaded == LoadResult::Loaded), "the format check disagrees with the load");

    messages = RecordingMessages();
    messages.answerOk = true;
    check(saveAnswering(document, messages) == SaveResult::Saved, "the save failed");
    check(messages.silent(), "the save spoke");

    QByteArray expected = input;
    std::vector<qint64> written;
    const auto write = [&](qint64 position, qint32 value) {
        patch(expected, position, value);
        written.push_back(position);
    };
    for (int row = 0; row < records; ++row) {
        const AchievementRecord& record = table.record(row);
        const qint32 isSet = record.isSet.value_or(0);
        if (record.cPos) {
            write(*record.cPos + ProfileReader::ValueOffset, record.value.value_or(0));
            write(*record.cPos + ProfileReader::IsSetOffset, isSet);
        }
        if (record.fPos)
            write(*record.fPos, isSet);
    }
    if (allowed) {
        std::vector<qint64> starts;
        for (const ByteRange& range : *allowed) {
            check(range.size == 4, "an allowed range that is no 32-bit field");
            starts.push_back(range.start);
        }
        std::sort(starts.begin(), starts.end());
        std::sort(written.begin(), written.end());
        check(starts == written, "the format check allows other fields than the save writes");
    }
    check(readFile(path) == expected, "the save changed bytes the table does not name");
    check(readFile(SideCopies::backupPath(path)) == input, "the backup is not the loaded file");
    return 0;
}
