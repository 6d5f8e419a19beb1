#include "profile/ProfileWriter.h"

#include "lang/LangStrings.h"
#include "profile/LittleEndian.h"
#include "profile/LockedFile.h"
#include "profile/ProfileErrors.h"
#include "profile/ProfileReader.h"

#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

bool writeInt32At(QIODevice& device, qint64 position, qint32 value)
{
    if (position < 0 || !device.seek(position))
        return false;
    const auto bytes = LittleEndian::encodeInt32(value);
    return device.write(bytes.data(), 4) == 4;
}

// Copies the profile byte for byte; an existing backup is replaced only once the copy is whole.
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
    return target.commit();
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

bool ProfileWriter::writeRecords(AchievementTable& table, QIODevice& device)
{
    for (table.first(); !table.eof(); table.next()) {
        const AchievementRecord& record = table.currentRecord();
        const qint32 isSet = record.isSet.value_or(0);
        if (record.cPos) {
            const qint64 block = *record.cPos;
            // A null counter value is written as 0.
            if (!writeInt32At(device, block + ProfileReader::ValueOffset, record.value.value_or(0)) ||
                !writeInt32At(device, block + ProfileReader::IsSetOffset, isSet))
                return false;
        }
        if (record.fPos && !writeInt32At(device, *record.fPos, isSet))
            return false;
    }
    return true;
}

SaveResult ProfileWriter::Save(const QString& path)
{
    try {
        m_table.commitPendingEdit();
    } catch (const InvalidValueError& error) {
        m_messages.showError(error.text());
        return SaveResult::InvalidEdit;
    }

    SaveResult result = SaveResult::Saved;
    {
        NotificationBlocker blocker(m_table);
        const AchievementTable::Bookmark previous = m_table.bookmark();
        m_table.first();

        if (!copyToBackup(path, backupPath(path)) && !m_messages.askOkCancel(GetString(u"WARNING"_s),
                                                                            GetString(u"CANT_BACKUP"_s))) {
            result = SaveResult::BackupDeclined;
        } else {
            LockedFile file;
            if (!file.open(path, LockedFile::Mode::ReadWrite))
                result = SaveResult::CannotOpen;
            else if (!writeRecords(m_table, file.device()))
                result = SaveResult::WriteFailed;
        }
        // After a short write the table stays on the record the walk had reached.
        if (result != SaveResult::WriteFailed)
            m_table.gotoBookmark(previous);
    }

    if (result == SaveResult::CannotOpen)
        m_messages.showMessage(ProfileMessages::withPath(u"CANT_WRITE_FILE"_s, path));
    else if (result == SaveResult::WriteFailed)
        m_messages.showError(ProfileMessages::cantSaveText());
    return result;
}
