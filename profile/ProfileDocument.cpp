#include "profile/ProfileDocument.h"

#include "profile/ProfileRecovery.h"
#include "profile/ProfileWriter.h"
#include "storage/ContentDigest.h"
#include "storage/NativePath.h"
#include "storage/ResolvedPath.h"
#include "storage/SafePatch.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/SideFile.h"
#include "storage/WholeFile.h"

#include <QFile>
#include <QFileInfo>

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
    // Reached only by a value that none of the cases names. It counts as a failed write, so that
    // an unknown outcome is not reported as saved.
    return SaveResult::WriteFailed;
}

} // namespace

ProfileDocument::ProfileDocument(AchievementTable& table) : m_table(table), m_loader(table) {}

void ProfileDocument::setLockWait(int ms)
{
    m_lockWaitMs = ms;
    m_loader.setLockWait(ms);
}

Reported<LoadResult> ProfileDocument::load(const QString& path, const std::function<void()>& postLoadRefresh)
{
    // Qt opens nothing by such a name; the user learns why and which file it was, and the open
    // profile stays open.
    if (NativePath::isUnrepresentable(path)) {
        return {LoadResult::CannotOpen, {Notice::message(u"UNREPRESENTABLE_NAME"_s, {NativePath::display(path)})}};
    }
    m_path = path;
    m_valuesFrom.clear();
    const JournalRecovery::Outcome recovered =
        JournalRecovery::recoverOnOpen(path, ProfileRecovery::formatCheck(), m_lockWaitMs);
    m_recovered = recovered;
    Notices notices = ProfileRecovery::noticesOf(recovered, path);
    Reported<LoadResult> result = m_loader.LoadFile(path, postLoadRefresh);
    m_fingerprint = m_loader.loadedFingerprint();
    m_loadedWhole = result.code == LoadResult::Loaded;
    notices.append(result.notices);
    result.notices = std::move(notices);
    return result;
}

Reported<SaveResult> ProfileDocument::save(GoOn goOn, const QByteArray& restoredFrom, Journal journal)
{
    m_keptBackup = false;
    m_restoredFrom.clear();
    if (const std::optional<Notice> edit = m_table.commitPendingEdit())
        return {SaveResult::InvalidEdit, {*edit}};
    return write(goOn, restoredFrom, journal);
}

SaveResult ProfileDocument::save(SaveConversation& conversation, const QByteArray& restoredFrom)
{
    Reported<SaveResult> result = save(GoOn::OnlyWithBackup, restoredFrom);
    conversation.report(result.notices);
    GoOn goOn = GoOn::OnlyWithBackup;
    if (result == SaveResult::NeedsBackup && conversation.goOnWithoutBackup(backupQuestion())) {
        goOn = GoOn::WithoutBackup;
        result = write(goOn, restoredFrom, Journal::Required);
        conversation.report(result.notices);
    }
    if (result == SaveResult::NeedsJournal &&
        conversation.goOnWithoutJournal(Notice::withPath(u"NO_JOURNAL"_s, NativePath::display(m_path)))) {
        result = write(goOn, restoredFrom, Journal::Optional);
        conversation.report(result.notices);
    }
    return result.code;
}

Reported<SaveResult> ProfileDocument::write(GoOn goOn, const QByteArray& restoredFrom, Journal journal)
{
    m_keptBackup = false;
    m_madeBackup = false;
    m_restoredFrom.clear();
    if (const int row = ProfileWriter::rowBeforeTheStart(m_table); row >= 0) {
        m_table.gotoRow(row);
        return {SaveResult::OutOfFile, {Notice::cantSave()}};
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
    // A restore, or an apply of the backup itself, must not replace its source before the
    // profile holds what it took from it.
    options.backupAfterWrites =
        !restoredFrom.isEmpty() ||
        (!m_valuesFrom.isEmpty() && FileIdentity::ofPath(m_valuesFrom) == FileIdentity::ofPath(backupPath()) &&
         FileIdentity::ofPath(m_valuesFrom).valid);
    const SafePatchResult patch = SafePatch::apply(m_path, writes, m_fingerprint, options);
    Reported<SaveResult> result{saveResultOf(patch.outcome), ProfileRecovery::noticesOf(patch.recovered, m_path)};
    m_recovered = patch.recovered;
    m_keptBackup = patch.keptBackup;
    m_madeBackup = patch.backedUp;
    m_fingerprint = patch.fingerprint;
    if (patch.outcome == SafePatchResult::Outcome::Patched)
        m_valuesFrom.clear();
    // Working out the writes moves no record; a failed one leaves the table on its record.
    if (patch.failedWrite >= 0)
        m_table.gotoRow(ProfileWriter::rowOfWrite(m_table, patch.failedWrite));

    switch (result.code) {
    case SaveResult::CannotOpen:
        result.notices.append(Notice::withPath(u"CANT_WRITE_FILE"_s, NativePath::display(m_path)));
        break;
    case SaveResult::InUse:
        result.notices.append(Notice::withPath(u"PROFILE_IN_USE"_s, NativePath::display(m_path)));
        break;
    case SaveResult::ChangedOnDisk:
        result.notices.append(Notice::withPath(u"PROFILE_CHANGED"_s, NativePath::display(m_path)));
        break;
    case SaveResult::OutOfFile:
    case SaveResult::WriteFailed:
        result.notices.append(Notice::cantSave());
        break;
    case SaveResult::NotFlushed:
        result.notices.append(Notice::withPath(u"SAVE_NOT_CONFIRMED"_s, NativePath::display(m_path)));
        break;
    case SaveResult::Saved:
        // The save is done; what a crash right now could still cost is worth knowing.
        if (patch.originalMissing)
            result.notices.append(Notice::withPath(u"ORIGINAL_NOT_MADE"_s, NativePath::display(originalPath())));
        if (patch.folderNotFlushed)
            result.notices.append(Notice::withPath(u"FOLDER_NOT_FLUSHED"_s, NativePath::display(m_path)));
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
    // With no valid fingerprint there is nothing to compare with, so no change is claimed.
    if (!m_fingerprint.isValid())
        return false;
    // The stamp comes first, so a file whose stamp differs need not be read. An equal stamp does
    // not settle it: the contents are compared as well.
    if (FileStamp::ofPath(m_path) != m_fingerprint.stamp)
        return true;
    // A profile that cannot be read is for the save to report.
    QFile file(m_path);
    // A fingerprint without a digest leaves the stamp, equal by now, as the only evidence.
    if (!m_fingerprint.hasDigest || !file.open(QIODevice::ReadOnly))
        return false;
    return ContentDigest::of(file.readAll()) != m_fingerprint.digest;
}

Notice ProfileDocument::backupQuestion() const
{
    const QString backup = backupPath();
    if (QFileInfo::exists(backup))
        return Notice::question(u"CANT_BACKUP"_s, {});
    return Notice::question(u"NO_BACKUP_YET"_s, {NativePath::display(backup)});
}

QString ProfileDocument::backupPath() const
{
    return SideCopies::backupPath(ResolvedPath::of(m_path));
}

QString ProfileDocument::originalPath() const
{
    return SideCopies::originalPath(ResolvedPath::of(m_path));
}

namespace {

// The bytes of a file read whole, where it is small enough to be one of the program's files.
std::optional<QByteArray> readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > WholeFile::MaxSize)
        return std::nullopt;
    return file.readAll();
}

} // namespace

bool ProfileDocument::copyDiffersWhereSavesWrite(const QString& copy) const
{
    const std::optional<QByteArray> now = readSmallFile(m_path);
    const std::optional<QByteArray> then = readSmallFile(copy);
    if (!now || !then)
        return false;
    for (const ByteRange& range : ProfileWriter::writtenRanges(m_table)) {
        if (now->mid(range.start, range.size) != then->mid(range.start, range.size))
            return true;
    }
    return false;
}

std::optional<Notice> ProfileDocument::readBack() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Notice::errorReport(u"READBACK_CANT_READ"_s, {NativePath::display(m_path)});
    QStringList missing = ProfileWriter::unwritten(m_table, file.readAll());
    // Where the restored copy itself differs from the table, its bytes are what was written.
    if (!m_restoredFrom.isEmpty()) {
        // Lines are matched by their text: one goes only if the same line comes up when the copy
        // is held against the table. A line found for the file alone remains and is reported.
        const QStringList ofCopy = ProfileWriter::unwritten(m_table, m_restoredFrom);
        missing.removeIf([&](const QString& line) { return ofCopy.contains(line); });
    }
    if (missing.isEmpty())
        return std::nullopt;
    return Notice::errorReport(u"READBACK_FAILED"_s, {NativePath::display(m_path), missing.join(u"; "_s)});
}
