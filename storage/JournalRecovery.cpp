#include "storage/JournalRecovery.h"

#include "storage/ContentDigest.h"
#include "storage/DiskSync.h"
#include "storage/ResolvedPath.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/SideFile.h"
#include "storage/WholeFile.h"

#include <algorithm>

namespace {

bool insideAny(const std::vector<ByteRange>& ranges, qint64 position)
{
    return std::any_of(ranges.begin(), ranges.end(), [position](const ByteRange& r) { return r.contains(position); });
}

} // namespace

namespace JournalRecovery {

bool readWhole(LockedFile& file, QByteArray& content)
{
    const qint64 size = file.openedStamp().size;
    if (size < 0 || size > WholeFile::MaxSize)
        return false;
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

// What the journal at `journalPath` comes to for the open file, with `content` its bytes and
// `origin` which file it is: the file as it was before the patch in `before`, and as the patch
// leaves it in `finished`.
enum class Fit { None, Torn, Foreign, Empty, Fits };

struct Replay
{
    SaveJournal journal;
    QByteArray before;
    QByteArray finished;
};

// The journal describes this very file: the same one (also where a later file got its identity,
// its creation time differs), and where none of the writes is in the file yet, a file untouched
// since the journal was made (a copy with the same bytes put in its place has a later change time).
bool describesThisFile(const SaveJournal& journal, const FileOrigin& origin, bool nothingWritten)
{
    // A journal of the first format kept no origin; the checks of its bytes are all there is.
    if (!journal.origin.isValid())
        return true;
    if (!origin.isValid() || journal.origin.identity != origin.identity)
        return false;
    if (journal.origin.bornNs != 0 && origin.bornNs != 0 && journal.origin.bornNs != origin.bornNs)
        return false;
    return !nothingWritten ||
           (journal.origin.modifiedNs == origin.modifiedNs && journal.origin.changedNs == origin.changedNs);
}

// The one rule for a journal left over: it is replayed only into the very file it was made for,
// when every entry changes bytes, every byte an entry changes lies where the format says a save of
// the file (as it was before the save) writes and holds there either its old or its new value,
// every byte an entry leaves as it is holds that value, and outside the entries the file is byte
// for byte the one the journal describes: its digests before and after the save. Anything else is
// foreign and writes nothing.
Fit fitOf(const QString& journalPath, const QByteArray& content, const FileOrigin& origin, const FormatCheck& format,
          Replay& replay)
{
    SaveJournal& journal = replay.journal;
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
    if (content.size() != journal.size)
        return Fit::Foreign;
    // A journal of no change was never written by a patch: there is nothing to finish.
    if (journal.changes.empty())
        return describesThisFile(journal, origin, false) ? Fit::Empty : Fit::Foreign;

    replay.before = content;
    replay.finished = content;
    for (const SaveJournal::Change& change : journal.changes) {
        if (change.position < 0 || change.position + 4 > content.size())
            return Fit::Foreign;
        bool changesBytes = false;
        for (size_t i = 0; i < 4; ++i) {
            const char now = content[change.position + qint64(i)];
            if (change.before[i] == change.after[i]) {
                if (now != change.before[i])
                    return Fit::Foreign;
                continue;
            }
            changesBytes = true;
            if (now != change.before[i] && now != change.after[i])
                return Fit::Foreign;
        }
        if (!changesBytes)
            return Fit::Foreign;
        std::copy(change.before.begin(), change.before.end(), replay.before.begin() + change.position);
        std::copy(change.after.begin(), change.after.end(), replay.finished.begin() + change.position);
    }
    if (!describesThisFile(journal, origin, content == replay.before))
        return Fit::Foreign;
    const WritableRanges ranges = format ? format(replay.before) : WritableRanges{};
    if (!ranges)
        return Fit::Foreign;
    for (const SaveJournal::Change& change : journal.changes) {
        for (size_t i = 0; i < 4; ++i) {
            if (change.before[i] != change.after[i] && !insideAny(*ranges, change.position + qint64(i)))
                return Fit::Foreign;
        }
    }
    if (ContentDigest::of(replay.before) != journal.digestBefore ||
        ContentDigest::of(replay.finished) != journal.digestAfter)
        return Fit::Foreign;
    return Fit::Fits;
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
    FileOrigin origin = file.origin();
    for (const QString& journalPath : SaveJournal::placesOf(path, file.identity())) {
        if (SideFile::kindOf(journalPath) == SideFile::Kind::Missing)
            continue;
        // A file far larger than any the format knows is no file of it; it is never read whole.
        if (file.openedStamp().size > WholeFile::MaxSize) {
            outcome = worse(outcome, Outcome::Foreign);
            continue;
        }
        if (!contentRead && !(contentRead = readWhole(file, content)))
            return Outcome::Failed;
        Replay replay;
        switch (fitOf(journalPath, content, origin, format, replay)) {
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
            if (replay.finished != content) {
                // The patch is finished, as the user asked for it.
                bool written = true;
                for (const SaveJournal::Change& change : replay.journal.changes)
                    written = written && file.seek(change.position) && file.write(change.after.data(), 4) == 4;
                if (!written || !file.sync())
                    return Outcome::Failed;
                content = replay.finished;
                origin = file.origin();
            }
            // A restore from the backup replaces it only now, with the file as it was before.
            if (replay.journal.backupAfterWrites && SideCopies::writeBackup(path, replay.before, file.permissionBits()))
                DiskSync::syncFolderOf(path);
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
    const FileOrigin origin = file.isOpen() ? file.origin() : FileOrigin::ofPath(path);
    QByteArray content;
    const bool readable = file.isOpen() && readWhole(file, content);
    for (const QString& journalPath : SaveJournal::placesOf(path, identity)) {
        const SideFile::Kind kind = SideFile::kindOf(journalPath);
        if (kind == SideFile::Kind::Missing || kind == SideFile::Kind::Unreachable)
            continue;
        if (!readable)
            return Outcome::Pending;
        Replay replay;
        const Fit fit = fitOf(journalPath, content, origin, format, replay);
        if (fit == Fit::Foreign && journalPath == SaveJournal::pathOf(path))
            return Outcome::Foreign;
        if (fit == Fit::Fits && replay.finished != content)
            return Outcome::Pending;
    }
    return Outcome::Nothing;
}

} // namespace JournalRecovery
