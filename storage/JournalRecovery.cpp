#include "storage/JournalRecovery.h"

#include "storage/ContentDigest.h"
#include "storage/ResolvedPath.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/SideFile.h"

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
    if (!SideCopies::anyLeftovers(path, FileIdentity::ofPath(path)))
        return Outcome::Nothing;
    // Under the file's lock, so that the leftovers of a patch still running are not touched.
    LockedFile file;
    if (file.open(path, LockedFile::Mode::ReadWrite, lockWaitMs))
        return recover(file, path, format);
    if (file.failure() != LockedFile::Failure::InUse)
        file.open(path, LockedFile::Mode::Read, lockWaitMs);
    return assessUnwritable(file, path, format);
}

namespace {

// What the journal at `journalPath` comes to for the open file, with `content` its bytes:
// the file as the journal's patch leaves it in `finished`.
enum class Fit { None, Torn, Foreign, Empty, Fits };

Fit fitOf(const QString& journalPath, const QByteArray& content, const FormatCheck& format, SaveJournal& journal,
          QByteArray& finished)
{
    switch (SaveJournal::read(journalPath, journal)) {
    case SaveJournal::Found::None:
    case SaveJournal::Found::Unreachable:
        return Fit::None;
    case SaveJournal::Found::Torn:
        return Fit::Torn;
    case SaveJournal::Found::Foreign:
        return Fit::Foreign;
    case SaveJournal::Found::Valid:
        break;
    }
    if (content.size() != journal.size || !belongsTo(journal, content, format))
        return Fit::Foreign;
    // The file fits the journal where only its positions differ from the state the patch
    // leaves: it was cut short before, during or after the writes.
    finished = content;
    for (const SaveJournal::Change& change : journal.changes)
        std::copy(change.after.begin(), change.after.end(), finished.begin() + change.position);
    if (ContentDigest::of(finished) != journal.digestAfter)
        return Fit::Foreign;
    // A journal of no change was never written by a patch: there is nothing to finish.
    return journal.changes.empty() ? Fit::Empty : Fit::Fits;
}

Outcome worse(Outcome a, Outcome b)
{
    const auto rank = [](Outcome o) {
        switch (o) {
        case Outcome::Nothing:
            return 0;
        case Outcome::Finished:
            return 1;
        case Outcome::Pending:
            return 2;
        case Outcome::Failed:
            return 3;
        case Outcome::Foreign:
            return 4;
        }
        return 4;
    };
    return rank(a) >= rank(b) ? a : b;
}

} // namespace

Outcome recover(LockedFile& file, const QString& path, const FormatCheck& format)
{
    SideCopies::removeTemporaries(path);
    QByteArray content;
    bool contentRead = false;
    Outcome outcome = Outcome::Nothing;
    for (const QString& journalPath : SaveJournal::placesOf(path, file.identity())) {
        if (SideFile::kindOf(journalPath) == SideFile::Kind::Missing)
            continue;
        if (!contentRead && !(contentRead = readWhole(file, content)))
            return Outcome::Failed;
        SaveJournal journal;
        QByteArray finished;
        switch (fitOf(journalPath, content, format, journal, finished)) {
        case Fit::None:
            break;
        case Fit::Torn:
        case Fit::Empty:
            // The journal is flushed before the first write, so a torn one means no write had started.
            SaveJournal::remove(journalPath);
            break;
        case Fit::Foreign:
            // The state folder is the user's own and its journals are named from the file's
            // identity: one that does not fit is of a file that had that identity before, or
            // of a save whose file was changed since. It can finish nothing and goes.
            if (journalPath == SaveJournal::pathOf(path))
                outcome = worse(outcome, Outcome::Foreign);
            else
                SaveJournal::remove(journalPath);
            break;
        case Fit::Fits:
            if (finished != content) {
                // The patch is finished, as the user asked for it.
                bool written = true;
                for (const SaveJournal::Change& change : journal.changes)
                    written = written && file.seek(change.position) && file.write(change.after.data(), 4) == 4;
                if (!written || !file.sync())
                    return Outcome::Failed;
                content = finished;
            }
            outcome = worse(outcome, Outcome::Finished);
            // Where the folder allows no removal the journal is emptied: told once, not on every open.
            SaveJournal::remove(journalPath);
            break;
        }
    }
    return outcome;
}

Outcome assessUnwritable(LockedFile& file, const QString& path, const FormatCheck& format)
{
    const FileIdentity identity = file.isOpen() ? file.identity() : FileIdentity::ofPath(path);
    QByteArray content;
    const bool readable = file.isOpen() && readWhole(file, content);
    for (const QString& journalPath : SaveJournal::placesOf(path, identity)) {
        const SideFile::Kind kind = SideFile::kindOf(journalPath);
        if (kind == SideFile::Kind::Missing || kind == SideFile::Kind::Unreachable)
            continue;
        if (!readable)
            return Outcome::Pending;
        SaveJournal journal;
        QByteArray finished;
        const Fit fit = fitOf(journalPath, content, format, journal, finished);
        if (fit == Fit::Foreign && journalPath == SaveJournal::pathOf(path))
            return Outcome::Foreign;
        if (fit == Fit::Fits && finished != content)
            return Outcome::Pending;
    }
    return Outcome::Nothing;
}

} // namespace JournalRecovery
