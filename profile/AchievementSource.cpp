#include "profile/AchievementSource.h"

#include "profile/AchievementFields.h"
#include "profile/AchievementLimits.h"
#include "profile/ProfileDump.h"
#include "profile/ProfileLoader.h"
#include "storage/NativePath.h"
#include "storage/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Enough of a file to tell a dump from a profile, blanks before a dump's brace included.
constexpr qint64 StartSize = 4096;

Notice refused(const char* key, const QString& path, QStringList arguments = {})
{
    arguments.prepend(path);
    return Notice::message(QString::fromLatin1(key), std::move(arguments));
}

// Why `path` names no file to read from. A FIFO or a device would hang a read or never end it.
std::optional<Notice> notAFile(const QString& path)
{
    if (NativePath::isUnrepresentable(path))
        return refused("UNREPRESENTABLE_NAME", NativePath::display(path));
    const QFileInfo info(path);
    if (!info.exists())
        return refused("SOURCE_MISSING", path);
    if (!info.isFile())
        return refused("SOURCE_NOT_A_FILE", path);
    return std::nullopt;
}

// Opens a file for reading; the reason, when it cannot be.
std::optional<Notice> openFile(QFile& file)
{
    if (std::optional<Notice> error = notAFile(file.fileName()))
        return error;
    if (!file.open(QIODevice::ReadOnly))
        return refused("SOURCE_CANT_READ", file.fileName());
    // Profiles and dumps are a few dozen kilobytes; a huge file is never read whole.
    if (file.size() > WholeFile::MaxSize)
        return refused("SOURCE_TOO_LARGE", file.fileName());
    return std::nullopt;
}

// Loads a profile into `table`; the reason when it cannot be had.
std::optional<Notice> loadProfile(const QString& path, AchievementTable& table)
{
    if (std::optional<Notice> error = notAFile(path))
        return error;
    // The reader's notices are not shown: the source tells of the failure in its own words.
    switch (ProfileLoader(table).LoadFile(path).code) {
    case LoadResult::Loaded:
        return std::nullopt;
    case LoadResult::CannotOpen:
        return refused("SOURCE_CANT_READ", path);
    case LoadResult::InUse:
        return refused("SOURCE_IN_USE", path);
    case LoadResult::NotAProfile:
        return refused("SOURCE_NOT_A_PROFILE", path);
    case LoadResult::Damaged:
        return refused("SOURCE_DAMAGED", path);
    case LoadResult::TooLarge:
        return refused("SOURCE_TOO_LARGE", path);
    }
    return std::nullopt;
}

// Two loads of the same profile agree in everything but what a save writes.
bool sameLayout(const AchievementRecord& a, const AchievementRecord& b)
{
    return std::all_of(AchievementFields::All.begin(), AchievementFields::All.end(),
                       [&](const AchievementFields::Field& field) {
                           return field.onSave == AchievementFields::OnSave::Written || field.sameIn(a, b);
                       });
}

} // namespace

SourceRead AchievementSource::fromFile(const QString& path)
{
    QFile file(path);
    if (std::optional<Notice> error = openFile(file))
        return {std::nullopt, error};
    // Blanks and a byte-order mark may come before a dump's opening brace; a profile starts with
    // its preamble strings.
    const QByteArray start = file.read(StartSize);
    file.close();
    return ProfileDump::looksLikeDump(start) ? fromDump(path) : fromProfile(path);
}

SourceRead AchievementSource::fromProfile(const QString& path)
{
    AchievementTable table;
    if (std::optional<Notice> error = loadProfile(path, table))
        return {std::nullopt, error};
    return fromTable(path, table);
}

SourceRead AchievementSource::fromTable(const QString& path, const AchievementTable& table)
{
    std::vector<Entry> entries;
    QSet<qint32> seen;
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        const qint32 id = record.id.value_or(-1);
        if (id < 0 || id > AchievementLimits::LastId)
            return {std::nullopt, refused("SOURCE_ID_OUTSIDE", path,
                                          {QString::number(id), QString::number(AchievementLimits::LastId)})};
        if (seen.contains(id))
            return {std::nullopt, refused("SOURCE_ID_TWICE", path, {QString::number(id)})};
        seen.insert(id);
        entries.push_back({id, record.isSet.value_or(0), record.cPos ? record.value : std::nullopt});
    }
    return {AchievementSource(path, std::move(entries)), {}};
}

SourceRead AchievementSource::fromCopy(const QString& path, const AchievementTable& table)
{
    AchievementTable copy;
    if (std::optional<Notice> error = loadProfile(path, copy))
        return {std::nullopt, error};
    bool same = copy.recordCount() == table.recordCount();
    for (int row = 0; same && row < table.recordCount(); ++row)
        same = sameLayout(copy.record(row), table.record(row));
    if (!same)
        return {std::nullopt, refused("SOURCE_OTHER_PROFILE", path)};
    return fromTable(path, copy);
}

SourceRead AchievementSource::fromDump(const QString& path)
{
    QFile file(path);
    if (std::optional<Notice> error = openFile(file))
        return {std::nullopt, error};
    ProfileDump::Read read = ProfileDump::read(file.readAll(), path);
    if (!read.entries)
        return {std::nullopt, read.error};
    return {AchievementSource(path, std::move(*read.entries)), {}};
}

std::optional<Notice> AchievementSource::applyTo(AchievementTable& table, Merge merge) const
{
    for (const Entry& entry : m_entries) {
        if (!table.locateId(entry.id))
            return refused("SOURCE_ID_ABSENT", m_path, {QString::number(entry.id)});
        const AchievementRecord& record = table.currentRecord();
        if (entry.value && !record.cPos)
            return refused("SOURCE_NO_COUNTER", m_path, {QString::number(entry.id)});
        // The game has no such achievement, and no edit of the command line or the window makes
        // one; a source may hold its row only as the profile holds it.
        if (entry.id == AchievementLimits::UnusedId &&
            (record.isSet.value_or(0) != entry.isSet || (entry.value && record.value != entry.value)))
            return refused("SOURCE_UNUSED_ID", m_path, {QString::number(entry.id)});
    }
    for (const Entry& entry : m_entries) {
        table.locateId(entry.id);
        if (merge == Merge::MakeSame) {
            table.setField(AchievementTable::IsSet, entry.isSet);
            if (entry.value)
                table.setField(AchievementTable::Value, *entry.value);
            continue;
        }
        if (entry.isSet != 0 && table.fieldAsInteger(AchievementTable::IsSet) == 0)
            table.setField(AchievementTable::IsSet, entry.isSet);
        // A counter the table holds no number for takes the source's.
        if (entry.value &&
            (table.isNull(AchievementTable::Value) || *entry.value > table.fieldAsInteger(AchievementTable::Value)))
            table.setField(AchievementTable::Value, *entry.value);
    }
    return std::nullopt;
}
