#include "profile/ProfileDump.h"

#include "profile/AchievementFields.h"
#include "profile/AchievementLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ProfileDump {

namespace {

const QString ProfileKey = u"profile"_s;
const QString LanguageKey = u"language"_s;
const QString AchievementsKey = u"achievements"_s;

QJsonValue jsonValue(const QVariant& value)
{
    if (value.isNull())
        return QJsonValue::Null;
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return value.toInt();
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

bool isEntryKey(const QString& key)
{
    return std::any_of(AchievementFields::All.begin(), AchievementFields::All.end(),
                       [&key](const AchievementFields::Field& field) { return field.jsonKey == key; });
}

QString keyOf(AchievementTable::Column column)
{
    return AchievementFields::of(column).jsonKey.toString();
}

} // namespace

QByteArray write(const AchievementTable& table, const QString& profile, const QString& language)
{
    QJsonArray achievements;
    for (int row = 0; row < table.recordCount(); ++row) {
        QJsonObject achievement;
        for (const AchievementFields::Field& field : AchievementFields::All)
            achievement.insert(field.jsonKey.toString(), jsonValue(table.data(table.index(row, field.column))));
        achievements.append(achievement);
    }
    const QJsonObject root{
        {ProfileKey, profile},
        {LanguageKey, language.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(language)},
        {AchievementsKey, achievements},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Read read(const QByteArray& json, const QString& path)
{
    const auto notADump = [&path](const char* key, QStringList arguments = {}) {
        arguments.prepend(path);
        return Read{std::nullopt, EditResult::refused(QString::fromLatin1(key), std::move(arguments))};
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return notADump("DUMP_BAD_JSON", {parseError.errorString(), QString::number(parseError.offset)});
    if (!document.isObject())
        return notADump("DUMP_NO_OBJECT");
    const QJsonObject root = document.object();
    for (const QString& key : root.keys()) {
        if (key != ProfileKey && key != LanguageKey && key != AchievementsKey)
            return notADump("DUMP_UNKNOWN_KEY", {key});
    }
    if (!root.value(AchievementsKey).isArray())
        return notADump("DUMP_NO_LIST");

    const QJsonArray achievements = root.value(AchievementsKey).toArray();
    std::vector<AchievementSource::Entry> entries;
    QSet<qint32> seen;
    const QString lastId = QString::number(AchievementLimits::LastId);
    for (qsizetype i = 0; i < achievements.size(); ++i) {
        const QString entry = QString::number(i + 1);
        if (!achievements.at(i).isObject())
            return notADump("DUMP_ENTRY_NOT_OBJECT", {entry});
        const QJsonObject object = achievements.at(i).toObject();
        for (const QString& key : object.keys()) {
            if (!isEntryKey(key))
                return notADump("DUMP_ENTRY_UNKNOWN_KEY", {entry, key});
        }
        const QJsonValue idValue = object.value(keyOf(AchievementTable::ID));
        const std::optional<qint32> id = int32Of(idValue);
        if (!id || *id < 0 || *id > AchievementLimits::LastId)
            return notADump("DUMP_BAD_ID", {entry, jsonText(idValue), lastId});
        if (seen.contains(*id))
            return notADump("DUMP_ID_TWICE", {QString::number(*id)});
        seen.insert(*id);
        AchievementSource::Entry taken{*id, 0, std::nullopt};
        const QString isSetKey = keyOf(AchievementTable::IsSet);
        const QJsonValue isSet = object.value(isSetKey);
        if (const std::optional<qint32> flag = int32Of(isSet))
            taken.isSet = *flag;
        else
            return notADump("DUMP_BAD_NUMBER", {entry, isSetKey, jsonText(isSet)});
        const QString valueKey = keyOf(AchievementTable::Value);
        const QJsonValue value = object.value(valueKey);
        if (!value.isNull() && !value.isUndefined()) {
            taken.value = int32Of(value);
            if (!taken.value)
                return notADump("DUMP_BAD_NUMBER", {entry, valueKey, jsonText(value)});
        }
        entries.push_back(taken);
    }
    return {std::move(entries), {}};
}

} // namespace ProfileDump
