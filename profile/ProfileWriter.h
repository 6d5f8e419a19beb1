#pragma once

#include "profile/AchievementTable.h"
#include "profile/ProfileFingerprint.h"
#include "profile/ProfileMessages.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

enum class SaveResult {
    Saved,
    InvalidEdit,    // the value being edited could not be stored; nothing written
    BackupDeclined, // the backup failed and the user did not go on; nothing written
    CannotOpen,     // the profile could not be opened for writing; nothing written
    InUse,          // another program held the profile for all of the wait; nothing written
    ChangedOnDisk,  // the profile is no longer the file that was loaded; nothing written
    NoJournal,      // the journal could not be written, or another one is in the way; nothing written
    OutOfFile,      // a counter or flag position lies outside the profile; nothing written
    WriteFailed,    // a write came up short; the writes before it were undone
    NotFlushed,     // every value was written, but the system could not flush them to the disk
};

// Writes the table's counter values and achieved flags back into the profile, in place,
// after copying it to "<path>.backup" (and, the first time, to "<path>.original") and flushing
// the copies to the disk. No other byte of the profile changes. All of it happens under the
// profile's exclusive lock. Before the first write a journal of the changes is flushed to the
// disk, so that a save cut short by a crash is finished on the next open (ProfileRecovery). A
// save that fails leaves the profile as it was, except when only the final flush fails: then
// every value has been written, the journal stays, and the save still reports the failure.
class ProfileWriter
{
public:
    ProfileWriter(AchievementTable& table, ProfileMessages& messages);

    // With a valid `loaded` fingerprint, the save refuses a profile that is another file or holds
    // other bytes than it says, and afterwards updates it to the profile as it left it.
    SaveResult Save(const QString& path, ProfileFingerprint* loaded = nullptr);

    static QString backupPath(const QString& path);

    // Walks the table from the first record and writes each record's values at its positions.
    // OutOfFile, before any write, when a position lies outside the device; WriteFailed at the
    // first short write, after putting back the bytes written so far. Either way the table
    // stays on the record concerned. The bytes to be replaced are read before the first write;
    // when that fails, the result is WriteFailed on the first record, with nothing written.
    static SaveResult writeRecords(AchievementTable& table, QIODevice& device);

    // The writes of a save of `table` that `content` does not hold, one line each ("achievement 8:
    // 150 expected at 1234, found 13"); empty when the profile holds every value a save writes.
    static QStringList unwritten(const AchievementTable& table, const QByteArray& content);

private:
    SaveResult saveLocked(const QString& path, ProfileFingerprint* loaded);

    AchievementTable& m_table;
    ProfileMessages& m_messages;
};
