#include "profile/AchievementSource.h"

#include "profile/AchievementLimits.h"
#include "profile/ProfileMessages.h"
#include "profile/ProfileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint32 LastId = AchievementLimits::LastId;

// The reader's messages are not shown: the source reports the failure in its own words.
class QuietMessages : public ProfileMessages
{
public:
    void showMessage(const QString&) override {}
    void showError(const QString&) override {}
    bool askOkCancel(const QString&, const QString&) override { return false; }
};

// Why `path` names no file to read from; empty when it does. A FIFO or a device would hang a read
// or never end it.
QString notAFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return u"there is no '%1'"_s.arg(path);
    return info.isFile() ? QString() : u"'%1' is not a file"_s.arg(path);
}

// Opens a file for reading; the reason, when it cannot be.
QString openFile(QFile& file)
{
    if (QString error = notAFile(file.fileName()); !error.isEmpty())
        return error;
    return file.open(QIODevice::ReadOnly) ? QString() : u"cannot open '%1' for reading"_s.arg(file.fileName());
}

// Loads a profile into `table`; the message that says why it cannot be had, or empty.
QString loadProfile(const QString& path, AchievementTable& table)
{
    if (QString error = notAFile(path); !error.isEmpty())
        return error;
    QuietMessages messages;
    switch (ProfileReader(table, messages).LoadFile(path)) {
    case LoadResult::Loaded:
        return {};
    case LoadResult::CannotOpen:
        return u"cannot open '%1' for reading"_s.arg(path);
    case LoadResult::InUse:
        return u"'%1' is in use by another program"_s.arg(path);
    case LoadResult::NotAProfile:
        return u"'%1' is not a Mass Effect profile"_s.arg(path);
    case LoadResult::Damaged:
        return u"'%1' is damaged: it ends inside its achievement data"_s.arg(path);
    }
    return {};
}

// Two loads of the same profile agree in everything but the achieved flags and counter values.
bool sameLayout(const AchievementRecord& a, const AchievementRecord& b)
{
    return a.id == b.id && a.name == b.name && a.requiredValue == b.requiredValue && a.cPos == b.cPos &&
           a.fPos == b.fPos;
}

// A JSON value as the file spells it, for messages.
QString jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

std::optional<qint32> int32Of(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(number);
}

// The keys of a dump, as `show --json` writes them.
const QSet<QString> RootKeys{u"profile"_s, u"language"_s, u"achievements"_s};
const QSet<QString> EntryKeys{u"id"_s,         u"internalName"_s, u"value"_s, u"requiredValue"_s, u"isSet"_s,
                              u"dataOffset"_s, u"flagOffset"_s,   u"name"_s,  u"description"_s,   u"tooltip"_s};

} // namespace

SourceRead AchievementSource::fromFile(const QString& path)
{
    QFile file(path);
    if (QString error = openFile(file); !error.isEmpty())
        return {std::nullopt, error};
    char first = 0;
    // Blanks may come before a dump's opening brace; a profile starts with its preamble strings.
    while (file.getChar(&first) && QByteArrayView(" \t\r\n").contains(first)) {
    }
    file.close();
    return first == '{' ? fromDump(path) : fromProfile(path);
}

SourceRead AchievementSource::fromProfile(const QString& path)
{
    AchievementTable table;
    if (QString error = loadProfile(path, table); !error.isEmpty())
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
        if (id < 0 || id > LastId)
            return {std::nullopt,
                    u"'%1' holds an achievement numbered %2, outside 0 to %3"_s.arg(path).arg(id).arg(LastId)};
        if (seen.contains(id))
            return {std::nullopt, u"'%1' holds achievement %2 twice"_s.arg(path).arg(id)};
        seen.insert(id);
        entries.push_back({id, record.isSet.value_or(0), record.cPos ? record.value : std::nullopt});
    }
    return {AchievementSource(path, std::move(entries)), {}};
}

SourceRead AchievementSource::fromCopy(const QString& path, const AchievementTable& table)
{
    AchievementTable copy;
    if (QString error = loadProfile(path, copy); !error.isEmpty())
        return {std::nullopt, error};
    bool same = copy.recordCount() == table.recordCount();
    for (int row = 0; same && row < table.recordCount(); ++row)
        same = sameLayout(copy.record(row), table.record(row));
    if (!same)
        return {std::nullopt, u"'%1' belongs to another profile: its counters, targets or positions differ "
                              u"from this one's"_s.arg(path)};
    return fromTable(path, copy);
}

SourceRead AchievementSource::fromDump(const QString& path)
{
    QFile file(path);
    if (QString error = openFile(file); !error.isEmpty())
        return {std::nullopt, error};
    const auto notADump = [&path](const QString& why) {
        return SourceRead{std::nullopt, u"'%1' is not a dump of 'show --json': %2"_s.arg(path, why)};
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return notADump(u"%1 at byte %2"_s.arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return notADump(u"it holds no JSON object"_s);
    const QJsonObject root = document.object();
    for (const QString& key : root.keys()) {
        if (!RootKeys.contains(key))
            return notADump(u"unknown key \"%1\""_s.arg(key));
    }
    if (!root.value(u"achievements"_s).isArray())
        return notADump(u"no \"achievements\" list"_s);

    const QJsonArray achievements = root.value(u"achievements"_s).toArray();
    std::vector<Entry> entries;
    QSet<qint32> seen;
    for (qsizetype i = 0; i < achievements.size(); ++i) {
        const QString where = u"entry %1 of \"achievements\""_s.arg(i + 1);
        if (!achievements.at(i).isObject())
            return notADump(u"%1 is no object"_s.arg(where));
        const QJsonObject object = achievements.at(i).toObject();
        for (const QString& key : object.keys()) {
            if (!EntryKeys.contains(key))
                return notADump(u"%1 has the unknown key \"%2\""_s.arg(where, key));
        }
        const QJsonValue idValue = object.value(u"id"_s);
        const std::optional<qint32> id = int32Of(idValue);
        if (!id || *id < 0 || *id > LastId) {
            return notADump(
                u"%1: \"id\" is %2, not an achievement ID from 0 to %3"_s.arg(where, jsonText(idValue)).arg(LastId));
        }
        if (seen.contains(*id))
            return notADump(u"achievement %1 is listed twice"_s.arg(*id));
        seen.insert(*id);
        Entry entry{*id, 0, std::nullopt};
        const QJsonValue isSet = object.value(u"isSet"_s);
        if (const std::optional<qint32> flag = int32Of(isSet))
            entry.isSet = *flag;
        else
            return notADump(u"%1: \"isSet\" is %2, not a 32-bit integer"_s.arg(where, jsonText(isSet)));
        const QJsonValue value = object.value(u"value"_s);
        if (!value.isNull() && !value.isUndefined()) {
            entry.value = int32Of(value);
            if (!entry.value)
                return notADump(u"%1: \"value\" is %2, not a 32-bit integer"_s.arg(where, jsonText(value)));
        }
        entries.push_back(entry);
    }
    return {AchievementSource(path, std::move(entries)), {}};
}

QString AchievementSource::applyTo(AchievementTable& table) const
{
    for (const Entry& entry : m_entries) {
        if (!table.locateId(entry.id))
            return u"the profile holds no achievement %1, which '%2' lists"_s.arg(entry.id).arg(m_path);
        if (entry.value && !table.currentRecord().cPos)
            return u"'%1' gives a counter value to achievement %2, which has no counter in the profile"_s.arg(m_path)
                .arg(entry.id);
    }
    for (const Entry& entry : m_entries) {
        table.locateId(entry.id);
        table.setField(AchievementTable::IsSet, entry.isSet);
        if (entry.value)
            table.setField(AchievementTable::Value, *entry.value);
    }
    return {};
}
