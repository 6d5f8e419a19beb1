#pragma once

#include "storage/FileFingerprint.h"
#include "storage/FileWrite.h"
#include "storage/JournalRecovery.h"
#include "storage/LockedFile.h"

#include <QString>

#include <vector>

// The outcome of one SafePatch::apply.
struct SafePatchResult
{
    enum class Outcome {
        Patched,       // every write made and flushed to the disk
        NeedsBackup,   // no backup could be made; nothing written, unless asked to go on without
        CannotOpen,    // the file could not be opened for writing; nothing written
        InUse,         // another program held the file for all of the wait; nothing written
        ChangedOnDisk, // the file is no longer the one expected; nothing written
        NeedsJournal,  // no journal could be made anywhere; nothing written, unless asked to go on without
        NoJournal,     // a journal of another file is in the way, or the recovery failed; nothing written
        Pending,       // a patch cut short before cannot be finished yet (see JournalRecovery); nothing written
        OutOfFile,     // a write lies outside the file; nothing written
        WriteFailed,   // a write came up short; the writes before it were undone
        NotFlushed,    // every write was made, but the system could not flush them to the disk
    };

    Outcome outcome = Outcome::CannotOpen;
    // What a journal left over from an earlier patch came to, before this one.
    JournalRecovery::Outcome recovered = JournalRecovery::Outcome::Nothing;
    // The file as this patch left it, for the next patch to expect; invalid where it was not opened.
    FileFingerprint fingerprint;
    // The backup now holds the file as it was before this patch.
    bool backedUp = false;
    // Asked to keep the copies there were: the backup was there and stays as it was.
    bool keptBackup = false;
    // There is no original, and none could be made; the patch went on.
    bool originalMissing = false;
    // A folder could not be flushed: the patch is done, but a new name in it may not be on the disk.
    bool folderNotFlushed = false;
    // Where the journal was made; empty where the patch needed none or went on without one.
    QString journalPath;
    // The file's bytes before this patch, as read under the lock; empty where they were not read.
    QByteArray before;
    // For OutOfFile and WriteFailed: the index of the write concerned.
    qsizetype failedWrite = -1;

    bool succeeded() const { return outcome == Outcome::Patched; }
};

// Patches a file in place, safely: under the file's exclusive lock it finishes a patch cut short
// before, checks that the file is still the one expected, copies it to "<file>.backup" (and, the
// first time, to "<file>.original"), flushes a journal of the changes beside it (or in the state
// folder, where the file's folder takes none), makes the writes
// (undoing them all when one comes up short), flushes the file and removes the journal. A crash
// at any point leaves the file either as it was or, on the next open, as the patch leaves it.
// Bytes that the writes leave as they are need no journal. Knows nothing of what the file holds:
// the caller says which bytes to write and, through the format check, which journals to trust.
class SafePatch
{
public:
    struct Options
    {
        JournalRecovery::FormatCheck format;
        int lockWaitMs = LockedFile::DefaultLockWaitMs;
        // Where no backup can be made the patch stops at NeedsBackup, unless this is set.
        bool withoutBackup = false;
        // Where no journal can be made the patch stops at NeedsJournal, unless this is set.
        bool withoutJournal = false;
        // The writes take the values of the backup itself (a restore from it): the backup is
        // replaced only after them, so that a crash before leaves it whole.
        bool backupAfterWrites = false;
        // For a file that did not read whole: an existing backup or original is never replaced
        // by it (a missing one is still made).
        bool keepExistingCopies = false;
    };

    // With a valid `expected` fingerprint, refuses a file that is another one or holds other bytes.
    // The journal and the copies go beside the file `name` resolves to (ResolvedPath).
    static SafePatchResult apply(const QString& name, const std::vector<FileWrite>& writes,
                                 const FileFingerprint& expected, const Options& options);

    // Makes the writes into an open device, all or none: OutOfFile, before any write, when one
    // lies outside the device; WriteFailed at the first short write, after putting back the bytes
    // written so far (or, when the bytes to be replaced cannot be read first, with nothing
    // written). `failedAt` is then the index of the write concerned.
    static SafePatchResult::Outcome writeAll(QIODevice& device, const std::vector<FileWrite>& writes,
                                             qsizetype* failedAt = nullptr);
};
