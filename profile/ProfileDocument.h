#pragma once

#include "profile/AchievementTable.h"
#include "profile/ProfileLoader.h"
#include "profile/Reported.h"
#include "profile/SaveConversation.h"
#include "storage/FileFingerprint.h"
#include "storage/JournalRecovery.h"
#include "storage/LockedFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

enum class SaveResult {
    Saved,
    InvalidEdit,   // the value being edited could not be stored; nothing written
    NeedsBackup,   // no backup could be made; nothing written. The caller asks the user (CANT_BACKUP)
                   // and, to go on without one, saves again with GoOn::WithoutBackup
    CannotOpen,    // the profile could not be opened for writing; nothing written
    InUse,         // another program held the profile for all of the wait; nothing written
    ChangedOnDisk, // the profile is no longer the file that was loaded; nothing written
    NeedsJournal,  // no journal could be made anywhere; nothing written. The caller asks the user
                   // (NO_JOURNAL) and, to go on without one, saves again with Journal::Optional
    NoJournal,     // a journal of another file is in the way, or the recovery failed; nothing written
    SaveCutShort,  // an earlier save was cut short and cannot be completed yet; nothing written
    OutOfFile,     // a counter or flag position lies outside the profile; nothing written
    WriteFailed,   // a write came up short; the writes before it were undone
    NotFlushed,    // every value was written, but the system could not confirm them on the disk; the
                   // journal stays, so the next open finishes the save
};

// The profile being edited: the path of the most recent load, which every save writes back to.
// The window and the command-line tool both load, save and check what they saved through it.
// A save writes the table's values (ProfileWriter) through SafePatch, after a backup, and
// refuses to write a profile that is another file, or holds other bytes, than at the load or the
// last save.
class ProfileDocument
{
public:
    explicit ProfileDocument(AchievementTable& table);

    // Every load, also one that fails, makes `path` the profile that Save writes, but for a path
    // that names no file Qt can open (NativePath::isUnrepresentable), which is refused and leaves
    // the open profile as it is. A save of it that was cut short is finished first; its notice
    // comes before the load's own.
    Reported<LoadResult> load(const QString& path, const std::function<void()>& postLoadRefresh = {});
    enum class GoOn { OnlyWithBackup, WithoutBackup };
    enum class Journal { Required, Optional };

    // Commits the pending edit and writes the table's values into the profile. Where no backup
    // can be made, nothing is written unless `goOn` allows it: NeedsBackup asks the caller, and
    // carries no notice. The same for a journal: NeedsJournal, and `journal` to go on without one.
    // A profile that did not load whole replaces no backup or original there is. A save cut short
    // that is finished first is told before the save's failure.
    // A restore passes the bytes of the copy it took its values from: every position a save writes
    // then takes the copy's bytes, so that the profile comes back as the copy was also where a
    // counter block's achieved field and the flag disagree, which the table holds as one value.
    Reported<SaveResult> save(GoOn goOn = GoOn::OnlyWithBackup, const QByteArray& restoredFrom = {},
                              Journal journal = Journal::Required);
    // The whole save as both programs run it: commits the pending edit once, saves, and where no
    // backup, then no journal, could be made, asks `conversation` whether to go on without and
    // saves again; each attempt's notices go to `conversation` as they come.
    SaveResult save(SaveConversation& conversation, const QByteArray& restoredFrom = {});
    // The question before a save goes on without the backup it could not make; where there is no
    // backup from before either, it says that the profile will have none.
    Notice backupQuestion() const;
    // Whether the profile is no longer the file, or holds other bytes, than at the load or the last
    // save: a save would be refused.
    bool changedOnDisk() const;
    // Reads the profile back after a save; nothing when it holds every value the save wrote, else
    // an error report (READBACK_FAILED) naming the values it does not hold, or why it could not be
    // read.
    std::optional<Notice> readBack() const;

    // Whether the profile and its copy at `copy` differ where a save writes, beyond what the table
    // holds: the achieved field inside a counter block, which the table keeps once with the flag.
    // A restore of such a copy has something to write although no value of the table changes.
    bool copyDiffersWhereSavesWrite(const QString& copy) const;
    // The next save takes its values from the file at `source` (an apply): where that is the
    // backup itself, the backup is replaced only once the profile holds them.
    void setValuesFrom(const QString& source) { m_valuesFrom = source; }

    // The last load found a save cut short that could not be completed yet: what it shows may be
    // half written.
    bool saveCutShort() const { return m_recovered == JournalRecovery::Outcome::Pending; }
    // The last save kept the backup there was, as the profile had not loaded whole.
    bool keptBackup() const { return m_keptBackup; }
    // The last save left a backup of the profile as it was before, made now or kept.
    bool madeBackup() const { return m_madeBackup; }

    // How long a load or save waits for another program's lock on the profile.
    void setLockWait(int ms);

    const QString& path() const { return m_path; }
    // The copies a save keeps, beside the file the path resolves to.
    QString backupPath() const;
    QString originalPath() const;
    AchievementTable& table() { return m_table; }

private:
    // One attempt of the save, the pending edit committed.
    Reported<SaveResult> write(GoOn goOn, const QByteArray& restoredFrom, Journal journal);

    AchievementTable& m_table;
    ProfileLoader m_loader;
    QString m_path;
    FileFingerprint m_fingerprint;
    JournalRecovery::Outcome m_recovered = JournalRecovery::Outcome::Nothing;
    bool m_loadedWhole = false;
    bool m_keptBackup = false;
    bool m_madeBackup = false;
    // The copy the last save restored, for reading it back.
    QByteArray m_restoredFrom;
    QString m_valuesFrom;
    int m_lockWaitMs = LockedFile::DefaultLockWaitMs;
};
