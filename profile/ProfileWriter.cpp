#include "profile/ProfileWriter.h"

#include "lang/LangStrings.h"
#include "profile/AchievementLimits.h"
#include "profile/DiskSync.h"
#include "profile/EditResult.h"
#include "profile/LittleEndian.h"
#include "profile/LockedFile.h"
#include "profile/ProfileReader.h"

#include <QSaveFile>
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

// Copies the profile byte for byte and flushes the copy to the disk; an existing backup is
// replaced only once the copy is whole.
bool copyToBackup(const QString& path, const QString& backup)
{
    LockedFile source;
    if (!source.open(path, LockedFile::Mode::ReadShared))
        return false;
    QSaveFile target(backup);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 got = source.read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (target.write(chunk.constData(), got) != got)
            return false;
        copied += got;
        // A short read that ends where the file ended when it was opened is the end.
        if (got < chunk.size() && copied == source.openedStamp().size)
            break;
    }
    // commit() syncs too but ignores a failure; a backup that may not be on the disk is no backup.
    if (!target.flush() || !DiskSync::syncDescriptor(target.handle()) || !target.commit())
        return false;
    DiskSync::syncFolderOf(backup);
    return true;
}

} // namespace

ProfileWriter::ProfileWriter(AchievementTable& table, ProfileMessages& messages) : m_table(table), m_messages(messages)
{
}

QString ProfileWriter::backupPath(const QString& path)
{
    return path + u".backup"_s;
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

SaveResult ProfileWriter::Save(const QString& path, FileStamp* loaded)
{
    if (const EditResult edit = m_table.commitPendingEdit(); !edit.accepted()) {
        m_messages.showError(edit.message());
        return SaveResult::InvalidEdit;
    }

    const bool checkStamp = loaded && loaded->isValid();
    SaveResult result = SaveResult::Saved;
    {
        NotificationBlocker blocker(m_table);
        const AchievementTable::Bookmark previous = m_table.bookmark();
        m_table.first();

        if (checkStamp && FileStamp::ofPath(path) != *loaded) {
            result = SaveResult::ChangedOnDisk;
        } else if (!copyToBackup(path, backupPath(path)) &&
                   !m_messages.askOkCancel(GetString(u"WARNING"_s), GetString(u"CANT_BACKUP"_s))) {
            result = SaveResult::BackupDeclined;
        } else {
            LockedFile file;
            if (!file.open(path, LockedFile::Mode::ReadWrite)) {
                result = SaveResult::CannotOpen;
            } else if (checkStamp && file.openedStamp() != *loaded) {
                // Checked again under the lock: the file may have changed while it was copied.
                result = SaveResult::ChangedOnDisk;
            } else {
                result = writeRecords(m_table, file);
                if (result == SaveResult::Saved && !file.sync())
                    result = SaveResult::NotFlushed;
                // Our own writes, also undone ones, move the modification time.
                if (loaded)
                    *loaded = file.stamp();
            }
        }
        // After a failed write the table stays on the record the walk had reached.
        if (result != SaveResult::WriteFailed && result != SaveResult::OutOfFile)
            m_table.gotoBookmark(previous);
    }

    switch (result) {
    case SaveResult::CannotOpen:
        m_messages.showMessage(ProfileMessages::withPath(u"CANT_WRITE_FILE"_s, path));
        break;
    case SaveResult::ChangedOnDisk:
        m_messages.showMessage(ProfileMessages::withPath(u"PROFILE_CHANGED"_s, path));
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
