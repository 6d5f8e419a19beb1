#include "storage/SafePatch.h"

#include "storage/ContentDigest.h"
#include "storage/DiskSync.h"
#include "storage/ResolvedPath.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/SideFile.h"

#include <algorithm>

using Outcome = SafePatchResult::Outcome;

namespace {

bool liesIn(const FileWrite& write, qint64 size)
{
    return write.position >= 0 && write.position <= size && write.bytes.size() <= size - write.position;
}

// The bytes of the file where the writes go, as they were before the first write, so that a
// patch that fails can put them back. Writes less than a page apart share one read.
class Originals
{
public:
    static constexpr qint64 JoinGap = 4096;

    bool read(QIODevice& device, const std::vector<FileWrite>& writes)
    {
        std::vector<ByteRange> ranges;
        ranges.reserve(writes.size());
        for (const FileWrite& write : writes)
            ranges.push_back({write.position, write.bytes.size()});
        std::sort(ranges.begin(), ranges.end(),
                  [](const ByteRange& a, const ByteRange& b) { return a.start < b.start; });
        for (size_t i = 0; i < ranges.size();) {
            const qint64 start = ranges[i].start;
            qint64 end = start + ranges[i].size;
            for (++i; i < ranges.size() && ranges[i].start <= end + JoinGap; ++i)
                end = std::max(end, ranges[i].start + ranges[i].size);
            if (!device.seek(start))
                return false;
            QByteArray bytes = device.read(end - start);
            if (bytes.size() != end - start)
                return false;
            m_windows.push_back({start, std::move(bytes)});
        }
        return true;
    }

    // Puts back the bytes under each of the writes.
    void restore(QIODevice& device, const std::vector<FileWrite>& writes, size_t count) const
    {
        for (size_t i = 0; i < count; ++i) {
            const FileWrite& write = writes[i];
            const auto window = std::upper_bound(m_windows.begin(), m_windows.end(), write.position,
                                                 [](qint64 p, const Window& w) { return p < w.start; }) -
                                1;
            if (device.seek(write.position))
                device.write(window->bytes.constData() + (write.position - window->start), write.bytes.size());
        }
    }

private:
    struct Window
    {
        qint64 start;
        QByteArray bytes;
    };
    std::vector<Window> m_windows; // by position
};

// The journal of what the writes do to `content`, the file's bytes: each write in pieces of four
// from its start, those that change bytes. The last piece of a write is moved back to stay inside
// it, or where the write is shorter than four bytes, inside the file; it may then repeat bytes of
// the piece before it or of the bytes around the write, which it leaves as they are.
SaveJournal journalOf(const std::vector<FileWrite>& writes, const QByteArray& content)
{
    QByteArray after = content;
    for (const FileWrite& write : writes)
        std::copy(write.bytes.begin(), write.bytes.end(), after.begin() + write.position);

    std::vector<qint64> pieces;
    for (const FileWrite& write : writes) {
        const qint64 end = write.position + write.bytes.size();
        for (qint64 at = write.position; at < end; at += 4) {
            const qint64 piece = std::min(at, std::max(write.position, end - 4));
            pieces.push_back(std::max<qint64>(0, std::min<qint64>(piece, content.size() - 4)));
        }
    }
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());

    SaveJournal journal;
    journal.size = content.size();
    for (const qint64 position : pieces) {
        if (content.size() < 4 ||
            std::equal(content.begin() + position, content.begin() + position + 4, after.begin() + position))
            continue;
        SaveJournal::Change change;
        change.position = position;
        std::copy_n(content.constData() + position, 4, change.before.begin());
        std::copy_n(after.constData() + position, 4, change.after.begin());
        journal.changes.push_back(change);
    }
    journal.digestBefore = ContentDigest::of(content);
    journal.digestAfter = ContentDigest::of(after);
    return journal;
}

// The file is still the one expected: same file, same size, same bytes.
bool unchangedSince(const LockedFile& file, const FileFingerprint& expected, quint64 digest)
{
    return file.openedStamp() == expected.stamp && file.identity() == expected.identity && expected.hasDigest &&
           digest == expected.digest;
}

} // namespace

Outcome SafePatch::writeAll(QIODevice& device, const std::vector<FileWrite>& writes, qsizetype* failedAt)
{
    const qint64 size = device.size();
    for (size_t i = 0; i < writes.size(); ++i) {
        if (!liesIn(writes[i], size)) {
            if (failedAt)
                *failedAt = qsizetype(i);
            return Outcome::OutOfFile;
        }
    }
    Originals originals;
    if (!originals.read(device, writes)) {
        if (failedAt)
            *failedAt = 0;
        return Outcome::WriteFailed;
    }
    // A short write may have changed some of its bytes: it is put back along with every write
    // before it.
    for (size_t i = 0; i < writes.size(); ++i) {
        const FileWrite& write = writes[i];
        if (!device.seek(write.position) || device.write(write.bytes) != write.bytes.size()) {
            originals.restore(device, writes, i + 1);
            if (failedAt)
                *failedAt = qsizetype(i);
            return Outcome::WriteFailed;
        }
    }
    return Outcome::Patched;
}

SafePatchResult SafePatch::apply(const QString& name, const std::vector<FileWrite>& writes,
                                 const FileFingerprint& expected, const Options& options)
{
    const QString path = ResolvedPath::of(name);
    SafePatchResult result;
    result.fingerprint = expected;
    const bool check = expected.isValid();
    // The stamp is the cheap first look; the digest, under the lock, the real one.
    if (check && FileStamp::ofPath(path) != expected.stamp) {
        result.outcome = Outcome::ChangedOnDisk;
        return result;
    }

    LockedFile file;
    const bool writable = file.open(path, LockedFile::Mode::ReadWrite, options.lockWaitMs);
    // A file that may not be written still gets its backup before the refusal.
    if (!writable && (file.failure() == LockedFile::Failure::InUse ||
                      !file.open(path, LockedFile::Mode::Read, options.lockWaitMs))) {
        const bool inUse = file.failure() == LockedFile::Failure::InUse;
        result.recovered = JournalRecovery::assessUnwritable(file, path, options.format);
        result.outcome = result.recovered == JournalRecovery::Outcome::Pending ? Outcome::Pending
                         : inUse                                               ? Outcome::InUse
                                                                               : Outcome::CannotOpen;
        return result;
    }
    if (!writable) {
        // A half-done patch is the reason to give, ahead of the backup's.
        result.recovered = JournalRecovery::assessUnwritable(file, path, options.format);
        if (result.recovered == JournalRecovery::Outcome::Pending) {
            result.outcome = Outcome::Pending;
            return result;
        }
    }

    if (writable) {
        result.recovered = JournalRecovery::recover(file, path, options.format);
        if (result.recovered == JournalRecovery::Outcome::Foreign ||
            result.recovered == JournalRecovery::Outcome::Failed) {
            result.outcome = Outcome::NoJournal;
            return result;
        }
    }
    QByteArray content;
    if (!JournalRecovery::readWhole(file, content)) {
        result.outcome = Outcome::WriteFailed;
        return result;
    }
    const auto outside =
        std::find_if(writes.begin(), writes.end(), [&](const FileWrite& w) { return !liesIn(w, content.size()); });
    if (outside != writes.end()) {
        result.outcome = Outcome::OutOfFile;
        result.failedWrite = outside - writes.begin();
        return result;
    }
    SaveJournal journal = journalOf(writes, content);
    if (check && !unchangedSince(file, expected, journal.digestBefore)) {
        result.outcome = Outcome::ChangedOnDisk;
        return result;
    }
    result.before = content;

    const int permissions = file.permissionBits();
    SideCopies::removeTemporaries(path);
    result.keptBackup =
        options.keepExistingCopies && SideFile::kindOf(SideCopies::backupPath(path)) == SideFile::Kind::Regular;
    // Where the values come from the backup itself, it is replaced only once the file holds them;
    // until then it must only be able to take the new copy.
    const bool backupLast = options.backupAfterWrites && !result.keptBackup;
    if (backupLast)
        result.backedUp = SideCopies::backupPossible(path);
    else
        result.backedUp = result.keptBackup || SideCopies::writeBackup(path, content, permissions);
    if (!result.backedUp && !options.withoutBackup) {
        result.outcome = Outcome::NeedsBackup;
        return result;
    }
    if (!writable) {
        result.outcome = Outcome::CannotOpen;
        return result;
    }

    // Bytes that are already in the file change nothing and need no journal. Where no journal
    // can be made anywhere, the writes are undone only when one of them fails, and only the
    // caller can say to go on so.
    bool journaled = !journal.changes.empty();
    bool folderFlushed = true;
    if (journaled) {
        journal.origin = file.origin();
        journal.backupAfterWrites = backupLast && result.backedUp;
        result.journalPath = journal.create(path, file.identity(), &folderFlushed);
        if (result.journalPath.isEmpty()) {
            if (!options.withoutJournal) {
                result.outcome = Outcome::NeedsJournal;
                return result;
            }
            journaled = false;
        }
    }
    // Only a patch that goes on to write keeps the file as it was before its first patch: one
    // refused or cancelled before this point leaves no copy nobody asked for.
    result.originalMissing = !SideCopies::keepOriginal(path, content, permissions);
    // The backup's new name goes to the disk with the journal's, before the first write.
    if (!journaled)
        folderFlushed = DiskSync::syncFolderOf(path);
    result.folderNotFlushed = !folderFlushed;
    // Only the writes that change bytes are made: one that repeats what is there would still move
    // the file's times, and a journal whose writes are all still to come knows its file by them.
    std::vector<FileWrite> changing;
    std::vector<qsizetype> indexOf;
    for (size_t i = 0; i < writes.size(); ++i) {
        if (content.mid(writes[i].position, writes[i].bytes.size()) != writes[i].bytes) {
            changing.push_back(writes[i]);
            indexOf.push_back(qsizetype(i));
        }
    }
    result.outcome = writeAll(file, changing, &result.failedWrite);
    if (result.failedWrite >= 0)
        result.failedWrite = indexOf[size_t(result.failedWrite)];
    // A failed write was undone.
    const quint64 digestNow = result.outcome == Outcome::Patched ? journal.digestAfter : journal.digestBefore;
    if (result.outcome == Outcome::Patched && !file.sync()) {
        // The journal stays: the next open makes the same writes again, and replaces the backup.
        result.outcome = Outcome::NotFlushed;
    } else {
        if (result.outcome == Outcome::Patched && backupLast && result.backedUp) {
            result.backedUp = SideCopies::writeBackup(path, content, permissions);
            if (!DiskSync::syncFolderOf(path))
                result.folderNotFlushed = true;
        }
        // After a failed write whose undoing failed too, the journal stays for the next open.
        QByteArray now;
        if (journaled && (result.outcome == Outcome::Patched ||
                          (file.sync() && JournalRecovery::readWhole(file, now) && now == content)))
            SaveJournal::remove(result.journalPath);
    }
    // Our own writes, also undone ones, move the modification time.
    result.fingerprint = {file.stamp(), file.identity(), digestNow, true};
    return result;
}
