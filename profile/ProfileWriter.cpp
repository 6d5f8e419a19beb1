#include "profile/ProfileWriter.h"

#include "lang/LangStrings.h"
#include "profile/DiskSync.h"
#include "profile/LittleEndian.h"
#include "profile/LockedFile.h"
#include "profile/ProfileErrors.h"
#include "profile/ProfileReader.h"

#include <QSaveFile>
#include <QVarLengthArray>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    if (record.cPos && (*record.cPos < 0 || *record.cPos + ProfileReader::IsSetOffset + 4 > size))
        return false;
    return !record.fPos || (*record.fPos >= 0 && *record.fPos + 4 <= size);
}

// The bytes a write replaced.
struct Undo
{
    qint64 position = 0;
    QByteArray bytes;
};

bool writeInt32At(QIODevice& device, const Write& write, std::vector<Undo>& undo)
{
    if (!device.seek(write.position))
        return false;
    QByteArray before = device.read(4);
    if (before.size() != 4 || !device.seek(write.position))
        return false;
    // Recorded first: a write that comes up short may still have changed some of the bytes.
    undo.push_back({write.position, std::move(before)});
    const auto bytes = LittleEndian::encodeInt32(write.value);
    return device.write(bytes.data(), 4) == 4;
}

// Puts the replaced bytes back, latest first, so that overlapping positions end as they were.
void undoWrites(QIODevice& device, const std::vector<Undo>& undo)
{
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (device.seek(it->position))
            device.write(it->bytes);
    }
}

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
    for (;;) {
        const qint64 got = source.device().read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (target.write(chunk.constData(), got) != got)
            return false;
    }
    // commit() syncs too but ignores a failure; a backup that may not be on the disk is no backup.
    if (!target.flush() || !DiskSync::syncDescriptor(target.handle()) || !target.commit())
        return false;
    DiskSync::syncFolderOf(backup);
    return true;
}

} // namespace

ProfileWriter::ProfileWriter(AchievementTable& table, ProfileMessages& messages)
    : m_table(table), m_messages(messages)
{
}

QString ProfileWriter::backupPath(const QString& path)
{
    return path + u".backup"_s;
}

SaveResult ProfileWriter::writeRecords(AchievementTable& table, QIODevice& device)
{
    const qint64 size = device.size();
    for (table.first(); !table.eof(); table.next()) {
        if (!liesInFile(table.currentRecord(), size))
            return SaveResult::OutOfFile;
    }

    std::vector<Undo> undo;
    for (table.first(); !table.eof(); table.next()) {
        for (const Write& write : writesOf(table.currentRecord())) {
            if (!writeInt32At(device, write, undo)) {
                undoWrites(device, undo);
                return SaveResult::WriteFailed;
            }
        }
    }
    return SaveResult::Saved;
}

SaveResult ProfileWriter::Save(const QString& path, FileStamp* loaded)
{
    try {
        m_table.commitPendingEdit();
    } catch (const InvalidValueError& error) {
        m_messages.showError(error.text());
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
            } else if (checkStamp && file.stamp() != *loaded) {
                // Checked again under the lock: the file may have changed while it was copied.
                result = SaveResult::ChangedOnDisk;
            } else {
                result = writeRecords(m_table, file.device());
                if (result == SaveResult::Saved && !file.sync())
                    result = SaveResult::WriteFailed;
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
        m_messages.showError(ProfileMessages::cantSaveText());
        break;
    case SaveResult::Saved:
    case SaveResult::InvalidEdit:
    case SaveResult::BackupDeclined:
        break;
    }
    return result;
}
