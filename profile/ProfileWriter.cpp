#include "profile/ProfileWriter.h"

#include "lang/LangStrings.h"
#include "profile/AchievementLimits.h"
#include "profile/DiskSync.h"
#include "profile/EditResult.h"
#include "profile/LittleEndian.h"
#include "profile/LockedFile.h"
#include "profile/ProfileReader.h"

#include "profile/ProfileCopies.h"
#include "profile/ProfileRecovery.h"
#include "profile/SaveJournal.h"
#include "profile/SideFile.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 FieldSize = AchievementLimits::FieldSize;

struct Write
{
    qint64 position = 0;
    qint32 value = 0;
};

// The 32-bit writes a record makes: its counter value and flag into the counter block, and its
// flag into the flag array.
QVarLengthArray<Write, 3> writesOf(const AchievementRecord& record)
{
    QVarLengthArray<Write, 3> writes;
    const qint32 isSet = record.isSet.value_or(0);
    if (record.cPos) {
        const qint64 block = *record.cPos;
        // A null counter value is written as 0.
        writes.append({block + ProfileReader::ValueOffset, record.value.value_or(0)});
        writes.append({block + ProfileReader::IsSetOffset, isSet});
    }
    if (record.fPos)
        writes.append({*record.fPos, isSet});
    return writes;
}

// Positions come from the load, but the debug grid can change them.
bool liesInFile(const AchievementRecord& record, qint64 size)
{
    // In 64 bits: a position near the top of the 32-bit range must not wrap round.
    if (record.cPos && (*record.cPos < 0 || qint64{*record.cPos} + ProfileReader::IsSetOffset + FieldSize > size))
        return false;
    return !record.fPos || (*record.fPos >= 0 && qint64{*record.fPos} + FieldSize <= size);
}

// The bytes of the profile where a save writes, as they were before its first write, so that a
// save that fails can put them back. Positions less than a page apart share one read.
class Originals
{
public:
    static constexpr qint64 JoinGap = 4096;

    bool read(QIODevice& device, std::vector<qint64> positions)
    {
        std::sort(positions.begin(), positions.end());
        for (size_t i = 0; i < positions.size();) {
            const qint64 start = positions[i];
            qint64 end = start + FieldSize;
            for (++i; i < positions.size() && positions[i] <= end + JoinGap; ++i)
                end = std::max(end, positions[i] + FieldSize);
            if (!device.seek(start))
                return false;
            QByteArray bytes = device.read(end - start);
            if (bytes.size() != end - start)
                return false;
            m_windows.push_back({start, std::move(bytes)});
        }
        return true;
    }

    // Puts back the field at each position.
    void restore(QIODevice& device, const std::vector<qint64>& positions) const
    {
        for (const qint64 position : positions) {
            const auto window = std::upper_bound(m_windows.begin(), m_windows.end(), position,
                                                 [](qint64 p, const Window& w) { return p < w.start; }) -
                                1;
            if (device.seek(position))
                device.write(window->bytes.constData() + (position - window->start), FieldSize);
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

// The journal of what the table's writes do to `content`, the profile's bytes: each run of
// bytes they change, in pieces of four. A piece near the end of a run is moved back to stay in
// the file, and may then repeat bytes of the piece before it.
SaveJournal journalOf(AchievementTable& table, const QByteArray& content)
{
    QByteArray after = content;
    std::vector<qint64> touched;
    for (table.first(); !table.eof(); table.next()) {
        for (const Write& write : writesOf(table.currentRecord())) {
            const auto bytes = LittleEndian::encodeInt32(write.value);
            std::copy(bytes.begin(), bytes.end(), after.begin() + write.position);
            for (int i = 0; i < 4; ++i)
                touched.push_back(write.position + i);
        }
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());

    SaveJournal journal;
    journal.size = content.size();
    qint64 covered = -1; // changed bytes before this are in the journal
    for (const qint64 at : touched) {
        if (at < covered || content[at] == after[at])
            continue;
        SaveJournal::Change change;
        change.position = std::min<qint64>(at, content.size() - 4);
        std::copy_n(content.constData() + change.position, 4, change.before.begin());
        std::copy_n(after.constData() + change.position, 4, change.after.begin());
        journal.changes.push_back(change);
        covered = change.position + 4;
    }
    journal.digestBefore = ContentDigest::of(content);
    journal.digestAfter = ContentDigest::of(after);
    return journal;
}

// The file is still the one that was loaded: same file, same size, same bytes.
bool unchangedSince(const LockedFile& file, const ProfileFingerprint& loaded, quint64 digest)
{
    return file.openedStamp() == loaded.stamp && file.identity() == loaded.identity && loaded.hasDigest &&
           digest == loaded.digest;
}

} // namespace

ProfileWriter::ProfileWriter(AchievementTable& table, ProfileMessages& messages) : m_table(table), m_messages(messages)
{
}

QString ProfileWriter::backupPath(const QString& path)
{
    return ProfileCopies::backupPath(path);
}

SaveResult ProfileWriter::writeRecords(AchievementTable& table, QIODevice& device)
{
    const qint64 size = device.size();
    std::vector<qint64> positions;
    for (table.first(); !table.eof(); table.next()) {
        if (!liesInFile(table.currentRecord(), size))
            return SaveResult::OutOfFile;
        for (const Write& write : writesOf(table.currentRecord()))
            positions.push_back(write.position);
    }

    Originals originals;
    if (!originals.read(device, positions)) {
        table.first();
        return SaveResult::WriteFailed;
    }
    // A short write may have changed some of its bytes: it is put back along with every write
    // before it. The table stays on the record of the short write.
    std::vector<qint64> written;
    written.reserve(positions.size());
    for (table.first(); !table.eof(); table.next()) {
        for (const Write& write : writesOf(table.currentRecord())) {
            written.push_back(write.position);
            const auto bytes = LittleEndian::encodeInt32(write.value);
            if (!device.seek(write.position) || device.write(bytes.data(), FieldSize) != FieldSize) {
                originals.restore(device, written);
                return SaveResult::WriteFailed;
            }
        }
    }
    return SaveResult::Saved;
}

QStringList ProfileWriter::unwritten(const AchievementTable& table, const QByteArray& content)
{
    QStringList missing;
    const std::span<const char> bytes(content.constData(), static_cast<size_t>(content.size()));
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        for (const Write& write : writesOf(record)) {
            bool ok = false;
            const qint32 found =
                write.position < 0 ? 0 : LittleEndian::readInt32(bytes, static_cast<size_t>(write.position), &ok);
            if (ok && found == write.value)
                continue;
            const QString id = record.id ? QString::number(*record.id) : u"?"_s;
            missing.append(ok ? GetString(u"READBACK_FOUND").arg(id).arg(write.value).arg(write.position).arg(found)
                              : GetString(u"READBACK_PAST_END").arg(id).arg(write.value).arg(write.position));
        }
    }
    return missing;
}

SaveResult ProfileWriter::saveLocked(const QString& path, ProfileFingerprint* loaded)
{
    const bool check = loaded && loaded->isValid();
    // The stamp is the cheap first look; the digest, under the lock, the real one.
    if (check && FileStamp::ofPath(path) != loaded->stamp)
        return SaveResult::ChangedOnDisk;

    LockedFile file;
    const bool writable = file.open(path, LockedFile::Mode::ReadWrite);
    // A profile that may not be written still gets its backup before the refusal.
    if (!writable && (file.failure() == LockedFile::Failure::InUse || !file.open(path, LockedFile::Mode::Read)))
        return file.failure() == LockedFile::Failure::InUse ? SaveResult::InUse : SaveResult::CannotOpen;

    if (writable) {
        const ProfileRecovery::Outcome leftover = ProfileRecovery::recover(file, path, m_messages);
        if (leftover == ProfileRecovery::Outcome::Foreign || leftover == ProfileRecovery::Outcome::Failed)
            return SaveResult::NoJournal;
    }
    QByteArray content;
    if (!ProfileRecovery::readWhole(file, content))
        return SaveResult::WriteFailed;
    const qint64 size = content.size();
    for (m_table.first(); !m_table.eof(); m_table.next()) {
        if (!liesInFile(m_table.currentRecord(), size))
            return SaveResult::OutOfFile;
    }
    SaveJournal journal = journalOf(m_table, content);
    if (check && !unchangedSince(file, *loaded, journal.digestBefore))
        return SaveResult::ChangedOnDisk;
    m_table.first();

    const int permissions = file.permissionBits();
    ProfileCopies::removeTemporaries(path);
    ProfileCopies::keepOriginal(path, content, permissions);
    const bool backedUp = ProfileCopies::writeBackup(path, content, permissions);
    if (!backedUp && !m_messages.askOkCancel(GetString(u"WARNING"_s), GetString(u"CANT_BACKUP"_s)))
        return SaveResult::BackupDeclined;
    if (!writable)
        return SaveResult::CannotOpen;

    // Values that are already in the file change nothing and need no journal. A folder that takes
    // no new file can hold no journal either: there the backup, rewritten in place, is what is
    // kept, and the writes are undone only when one of them fails.
    bool journaled = !journal.changes.empty();
    bool refusedByFolder = false;
    if (journaled && !journal.create(path, &refusedByFolder)) {
        if (!backedUp || !refusedByFolder)
            return SaveResult::NoJournal;
        journaled = false;
    }
    // The backup's new name goes to the disk with the journal's, before the first write.
    if (!journaled)
        DiskSync::syncFolderOf(path);
    SaveResult result = writeRecords(m_table, file);
    // A failed write was undone.
    const quint64 digestNow = result == SaveResult::Saved ? journal.digestAfter : journal.digestBefore;
    if (result == SaveResult::Saved && !file.sync()) {
        // The journal stays: the next open makes the same writes again.
        result = SaveResult::NotFlushed;
    } else if (journaled) {
        // After a failed write whose undoing failed too, the journal stays for the next open.
        QByteArray now;
        if (result == SaveResult::Saved || (file.sync() && ProfileRecovery::readWhole(file, now) && now == content))
            SaveJournal::remove(path);
    }
    if (loaded) {
        // Our own writes, also undone ones, move the modification time.
        loaded->stamp = file.stamp();
        loaded->identity = file.identity();
        loaded->digest = digestNow;
        loaded->hasDigest = true;
    }
    return result;
}

SaveResult ProfileWriter::Save(const QString& path, ProfileFingerprint* loaded)
{
    if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted()) {
        m_messages.showError(edit.errorString());
        return SaveResult::InvalidEdit;
    }

    SaveResult result = SaveResult::Saved;
    {
        NotificationBlocker blocker(m_table);
        const AchievementTable::Bookmark previous = m_table.bookmark();
        m_table.first();
        result = saveLocked(path, loaded);
        // After a failed write the table stays on the record the walk had reached.
        if (result != SaveResult::WriteFailed && result != SaveResult::OutOfFile)
            m_table.gotoBookmark(previous);
    }

    switch (result) {
    case SaveResult::CannotOpen:
        m_messages.showMessage(ProfileMessages::withPath(u"CANT_WRITE_FILE"_s, path));
        break;
    case SaveResult::InUse:
        m_messages.showMessage(ProfileMessages::withPath(u"PROFILE_IN_USE"_s, path));
        break;
    case SaveResult::ChangedOnDisk:
        m_messages.showMessage(ProfileMessages::withPath(u"PROFILE_CHANGED"_s, path));
        break;
    case SaveResult::NoJournal:
        // A journal in the way was reported when it was found.
        if (SideFile::kindOf(SaveJournal::pathOf(path)) == SideFile::Kind::Missing)
            m_messages.showMessage(ProfileMessages::withPath(u"CANT_WRITE_FILE"_s, SaveJournal::pathOf(path)));
        break;
    case SaveResult::OutOfFile:
    case SaveResult::WriteFailed:
    case SaveResult::NotFlushed:
        m_messages.showError(ProfileMessages::cantSaveText());
        break;
    case SaveResult::Saved:
    case SaveResult::InvalidEdit:
    case SaveResult::BackupDeclined:
        break;
    }
    return result;
}
