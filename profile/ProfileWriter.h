#pragma once

#include "profile/AchievementTable.h"
#include "profile/ProfileMessages.h"

#include <QIODevice>
#include <QString>

enum class SaveResult {
    Saved,
    InvalidEdit,    // the value being edited could not be stored; nothing written
    BackupDeclined, // the backup failed and the user did not go on; nothing written
    CannotOpen,     // the profile could not be opened for writing; nothing written
    WriteFailed,    // a write came up short; writes made before it stay
};

// Writes the table's counter values and achieved flags back into the profile, in place,
// after copying the profile to "<path>.backup". No other byte of the profile changes.
class ProfileWriter
{
public:
    ProfileWriter(AchievementTable& table, ProfileMessages& messages);

    SaveResult Save(const QString& path);

    static QString backupPath(const QString& path);

    // Walks the table from the first record and writes each record's values at its
    // positions. False at the first short write; the table stays on that record.
    static bool writeRecords(AchievementTable& table, QIODevice& device);

private:
    AchievementTable& m_table;
    ProfileMessages& m_messages;
};
