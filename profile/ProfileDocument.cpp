#include "profile/ProfileDocument.h"

#include "profile/EditResult.h"
#include "profile/ProfileRecovery.h"
#include "profile/ProfileWriter.h"
#include "storage/ContentDigest.h"
#include "storage/ResolvedPath.h"
#include "storage/SafePatch.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/SideFile.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

SaveResult saveResultOf(SafePatchResult::Outcome outcome)
{
    using Outcome = SafePatchResult::Outcome;
    switch (outcome) {
    case Outcome::Patched:
        return SaveResult::Saved;
    case Outcome::NeedsBackup:
        return SaveResult::NeedsBackup;
    case Outcome::CannotOpen:
        return SaveResult::CannotOpen;
    case Outcome::InUse:
        return SaveResult::InUse;
    case Outcome::ChangedOnDisk:
        return SaveResult::ChangedOnDisk;
    case Outcome::NeedsJournal:
        return SaveResult::NeedsJournal;
    case Outcome::NoJournal:
        return SaveResult::NoJournal;
    case Outcome::Pending:
        return SaveResult::SaveCutShort;
    case Outcome::OutOfFile:
        return SaveResult::OutOfFile;
    case Outcome::WriteFailed:
        return SaveResult::WriteFailed;
    case Outcome::NotFlushed:
        return SaveResult::NotFlushed;
    }
    return SaveResult::WriteFailed;
}

} // namespace

ProfileDocument::ProfileDocument(AchievementTable& table, ProfileMessages& messages)
    : m_table(table), m_messages(messages), m_reader(table, messages)
{
}

void ProfileDocument::setLockWait(int ms)
{
    m_lockWaitMs = ms;
    m_reader.setLockWait(ms);
}

LoadResult ProfileDocument::load(const QString& path, const std::function<void()>& postLoadRefresh)
{
    m_path = path;
    m_recovered = ProfileRecovery::recoverOnOpen(path, m_messages, m_lockWaitMs);
    const LoadResult result = m_reader.LoadFile(path, postLoadRefresh);
    m_fingerprint = m_reader.loadedFingerprint();
    m_loadedWhole = result == LoadResult::Loaded;
    return result;
}

SaveResult ProfileDocument::save(GoOn goOn, const QByteArray& restoredFrom, Journal journal)
{
    m_keptBackup = false;
    m_restoredFrom.clear();
    if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted()) {
        m_messages.showError(edit.errorString());
        return SaveResult::InvalidEdit;
    }

    if (const int row = ProfileWriter::rowBeforeTheStart(m_table); row >= 0) {
        m_table.gotoRow(row);
        m_messages.showError(ProfileMessages::cantSaveText());
        return SaveResult::OutOfFile;
    }
    std::vector<FileWrite> writes = ProfileWriter::writesOf(m_table);
    // A copy of this profile holds the same positions; one cut short keeps the table's bytes there.
    for (FileWrite& write : writes) {
        if (write.position + write.bytes.size() <= restoredFrom.size())
            write.bytes = restoredFrom.mid(write.position, write.bytes.size());
    }
    m_restoredFrom = restoredFrom;
    SafePatch::Options options{ProfileRecovery::formatCheck(), m_lockWaitMs, goOn == GoOn::WithoutBackup};
    options.withoutJournal = journal == Journal::Optional;
    options.keepExistingCopies = !m_loadedWhole;
    const SafePatchResult patch = SafePatch::apply(m_path, writes, m_fingerprint, options);
    ProfileRecovery::report(patch.recovered, m_path, m_messages);
    m_recovered = patch.recovered;
    m_keptBackup = patch.keptBackup;
    m_fingerprint = patch.fingerprint;
    // Working out the writes moves no record; a failed one leaves the table on its record.
    if (patch.failedWrite >= 0)
        m_table.gotoRow(ProfileWriter::rowOfWrite(m_table, patch.failedWrite));

    const SaveResult result = saveResultOf(patch.outcome);
    switch (result) {
    case SaveResult::CannotOpen:
        m_messages.showMessage(ProfileMessages::withPath(u"CANT_WRITE_FILE"_s, m_path));
        break;
    case SaveResult::InUse:
        m_messages.showMessage(ProfileMessages::withPath(u"PROFILE_IN_USE"_s, m_path));
        break;
    case SaveResult::ChangedOnDisk:
        m_messages.showMessage(ProfileMessages::withPath(u"PROFILE_CHANGED"_s, m_path));
        break;
    case SaveResult::OutOfFile:
    case SaveResult::WriteFailed:
        m_messages.showError(ProfileMessages::cantSaveText());
        break;
    case SaveResult::NotFlushed:
        m_messages.showMessage(ProfileMessages::withPath(u"SAVE_NOT_CONFIRMED"_s, m_path));
        break;
    case SaveResult::Saved:
        // The save is done; what a crash right now could still cost is worth knowing.
        if (patch.originalMissing)
            m_messages.showMessage(ProfileMessages::withPath(u"ORIGINAL_NOT_MADE"_s, originalPath()));
        if (patch.folderNotFlushed)
            m_messages.showMessage(ProfileMessages::withPath(u"FOLDER_NOT_FLUSHED"_s, m_path));
        break;
    case SaveResult::InvalidEdit:
    case SaveResult::NeedsBackup:
    case SaveResult::NeedsJournal:
    case SaveResult::NoJournal:    // reported with the recovery's outcome
    case SaveResult::SaveCutShort: // the same
        break;
    }
    return result;
}

bool ProfileDocument::changedOnDisk() const
{
    if (!m_fingerprint.isValid())
        return false;
    if (FileStamp::ofPath(m_path) != m_fingerprint.stamp)
        return true;
    // A profile that cannot be read is for the save to report.
    QFile file(m_path);
    if (!m_fingerprint.hasDigest || !file.open(QIODevice::ReadOnly))
        return false;
    return ContentDigest::of(file.readAll()) != m_fingerprint.digest;
}

QString ProfileDocument::backupPath() const
{
    return SideCopies::backupPath(ResolvedPath::of(m_path));
}

QString ProfileDocument::originalPath() const
{
    return SideCopies::originalPath(ResolvedPath::of(m_path));
}

QStringList ProfileDocument::unsavedValues() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {file.errorString()};
    QStringList missing = ProfileWriter::unwritten(m_table, file.readAll());
    // Where the restored copy itself differs from the table, its bytes are what was written.
    if (!m_restoredFrom.isEmpty()) {
        const QStringList ofCopy = ProfileWriter::unwritten(m_table, m_restoredFrom);
        missing.removeIf([&](const QString& line) { return ofCopy.contains(line); });
    }
    return missing;
}
