#include "profile/ProfileDocument.h"

#include "profile/EditResult.h"
#include "profile/ProfileRecovery.h"
#include "profile/ProfileWriter.h"
#include "storage/NativePath.h"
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
    case Outcome::NoJournal:
        return SaveResult::NoJournal;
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

ProfileDocument::ProfileDocument(AchievementTable& table) : m_table(table), m_reader(table) {}

void ProfileDocument::setLockWait(int ms)
{
    m_lockWaitMs = ms;
    m_reader.setLockWait(ms);
}

Reported<LoadResult> ProfileDocument::load(const QString& path, const std::function<void()>& postLoadRefresh)
{
    m_path = path;
    Notices notices = ProfileRecovery::recoverOnOpen(path, m_lockWaitMs);
    Reported<LoadResult> result = m_reader.LoadFile(path, postLoadRefresh);
    m_fingerprint = m_reader.loadedFingerprint();
    notices.append(result.notices);
    result.notices = std::move(notices);
    return result;
}

Reported<SaveResult> ProfileDocument::save(GoOn goOn)
{
    if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted())
        return {SaveResult::InvalidEdit, {Notice::errorReport(edit.key(), edit.arguments())}};

    if (const int row = ProfileWriter::rowBeforeTheStart(m_table); row >= 0) {
        m_table.gotoRow(row);
        return {SaveResult::OutOfFile, {Notice::cantSave()}};
    }
    const std::vector<FileWrite> writes = ProfileWriter::writesOf(m_table);
    const SafePatch::Options options{ProfileRecovery::formatCheck(), m_lockWaitMs, goOn == GoOn::WithoutBackup};
    const SafePatchResult patch = SafePatch::apply(m_path, writes, m_fingerprint, options);
    Reported<SaveResult> result{saveResultOf(patch.outcome), ProfileRecovery::noticesOf(patch.recovered, m_path)};
    m_fingerprint = patch.fingerprint;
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
    case SaveResult::NoJournal: {
        // A journal in the way was told of when it was found.
        const QString journal = SaveJournal::pathOf(ResolvedPath::of(m_path));
        if (SideFile::kindOf(journal) == SideFile::Kind::Missing)
            result.notices.append(Notice::withPath(u"CANT_WRITE_FILE"_s, NativePath::display(journal)));
        break;
    }
    case SaveResult::OutOfFile:
    case SaveResult::WriteFailed:
    case SaveResult::NotFlushed:
        result.notices.append(Notice::cantSave());
        break;
    case SaveResult::Saved:
    case SaveResult::InvalidEdit:
    case SaveResult::NeedsBackup:
        break;
    }
    return result;
}

QString ProfileDocument::backupPath() const
{
    return SideCopies::backupPath(ResolvedPath::of(m_path));
}

QString ProfileDocument::originalPath() const
{
    return SideCopies::originalPath(ResolvedPath::of(m_path));
}

std::optional<Notice> ProfileDocument::readBack() const
{
    QFile file(m_path);
    const QStringList missing = file.open(QIODevice::ReadOnly) ? ProfileWriter::unwritten(m_table, file.readAll())
                                                               : QStringList{file.errorString()};
    if (missing.isEmpty())
        return std::nullopt;
    return Notice::errorReport(u"READBACK_FAILED"_s, {NativePath::display(m_path), missing.join(u"; "_s)});
}
