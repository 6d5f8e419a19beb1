#include "storage/JournalRecovery.h"

#include "storage/ContentDigest.h"
#include "storage/ResolvedPath.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"

#include <algorithm>

namespace {

bool insideAny(const std::vector<ByteRange>& ranges, qint64 position)
{
    return std::any_of(ranges.begin(), ranges.end(), [position](const ByteRange& r) { return r.contains(position); });
}

// The journal is this file's: the file as it was before the patch (the journal's old bytes put
// back) is one the format knows, and every byte the journal changes lies where the format says a
// patch writes. Bytes a change repeats unchanged may lie elsewhere; writing them changes nothing,
// as the digest check that follows makes sure.
bool belongsTo(const SaveJournal& journal, const QByteArray& content, const JournalRecovery::FormatCheck& format)
{
    QByteArray before = content;
    for (const SaveJournal::Change& change : journal.changes) {
        if (change.position < 0 || change.position + 4 > before.size())
            return false;
        std::copy(change.before.begin(), change.before.end(), before.begin() + change.position);
    }
    const WritableRanges ranges = format ? format(before) : WritableRanges{};
    if (!ranges)
        return false;
    for (const SaveJournal::Change& change : journal.changes) {
        for (qint64 i = 0; i < 4; ++i) {
            if (change.before[size_t(i)] != change.after[size_t(i)] && !insideAny(*ranges, change.position + i))
                return false;
        }
    }
    return true;
}

} // namespace

namespace JournalRecovery {

bool readWhole(LockedFile& file, QByteArray& content)
{
    const qint64 size = file.openedStamp().size;
    content.resize(size);
    if (!file.seek(0))
        return false;
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(content.data() + done, size - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

Outcome recoverOnOpen(const QString& name, const FormatCheck& format, int lockWaitMs)
{
    const QString path = ResolvedPath::of(name);
    if (!SideCopies::anyLeftovers(path))
        return Outcome::Nothing;
    // Under the file's lock, so that the leftovers of a patch still running are not touched.
    // A file that cannot be opened for writing is left to the load to report.
    LockedFile file;
    if (!file.open(path, LockedFile::Mode::ReadWrite, lockWaitMs))
        return Outcome::Nothing;
    return recover(file, path, format);
}

Outcome recover(LockedFile& file, const QString& path, const FormatCheck& format)
{
    SideCopies::removeTemporaries(path);
    SaveJournal journal;
    switch (SaveJournal::read(path, journal)) {
    case SaveJournal::Found::None:
        return Outcome::Nothing;
    case SaveJournal::Found::Torn:
        // The journal is flushed before the first write, so a torn one means no write had started.
        SaveJournal::remove(path);
        return Outcome::Nothing;
    case SaveJournal::Found::Foreign:
        return Outcome::Foreign;
    case SaveJournal::Found::Valid:
        break;
    }

    QByteArray content;
    if (!readWhole(file, content))
        return Outcome::Failed;
    if (content.size() != journal.size || !belongsTo(journal, content, format))
        return Outcome::Foreign;
    // The file fits the journal where only its positions differ from the state the patch
    // leaves: it was cut short before, during or after the writes. The patch is finished, as the
    // user asked for it.
    QByteArray finished = content;
    for (const SaveJournal::Change& change : journal.changes)
        std::copy(change.after.begin(), change.after.end(), finished.begin() + change.position);
    if (ContentDigest::of(finished) != journal.digestAfter)
        return Outcome::Foreign;
    // A journal of no change was never written by a patch: there is nothing to finish.
    if (journal.changes.empty()) {
        SaveJournal::remove(path);
        return Outcome::Nothing;
    }
    if (finished != content) {
        bool written = true;
        for (const SaveJournal::Change& change : journal.changes)
            written = written && file.seek(change.position) && file.write(change.after.data(), 4) == 4;
        if (!written || !file.sync())
            return Outcome::Failed;
    }
    SaveJournal::remove(path);
    return Outcome::Finished;
}

} // namespace JournalRecovery
