#include "profile/ProfileDump.h"

#include "profile/AchievementFields.h"
#include "profile/AchievementLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace ProfileDump {

namespace {

// Writing and reading share these names. Reading refuses any other key at the root, so a key added
// to the written root has to be allowed there too.
const QString ProfileKey = u"profile"_s;
const QString LanguageKey = u"language"_s;
const QString AchievementsKey = u"achievements"_s;

// Null is tested first, because toInt() would turn an empty field into 0 and the dump could no
// longer tell the two apart.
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
    // A JSON document holds an array or an object at its top, so the value is wrapped in an array
    // and the brackets are cut off again: 1.5 becomes [1.5], then 1.5.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

std::optional<qint32> int32Of(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, as casting a double that does not fit is undefined. So
    // 7.0 gives 7, while 7.5 fails the first test and 2147483648 the last.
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

// A key as the file spells it, escapes decoded.
QString decodedKey(const QByteArray& quoted)
{
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
}

// The first key that an object of `json`, a document that parses, gives twice. Qt keeps the last
// of them and passes over the others, so a dump could show one "id" to the eye and apply another.
// Nesting is followed on a stack of its own, not by recursion.
std::optional<QString> repeatedKey(const QByteArray& json)
{
    // One entry per open object or array: the keys of an object so far, nothing for an array.
    std::vector<std::optional<QSet<QString>>> open;
    // True where the next string is a key. In {"id":1,"id":2} the brace sets it, the first "id" is
    // stored and clears it, the comma sets it again, and the second "id" is found in the set. Each
    // object has its own set, so two entries may both have an "id".
    bool expectingKey = false;
    for (qsizetype at = 0; at < json.size(); ++at) {
        const char c = json.at(at);
        if (c == '{' || c == '[') {
            open.emplace_back(c == '{' ? std::optional<QSet<QString>>(QSet<QString>()) : std::nullopt);
            expectingKey = c == '{';
        } else if (c == '}' || c == ']') {
            if (!open.empty())
                open.pop_back();
            expectingKey = false;
        } else if (c == ',') {
            // After a comma in an array comes a value, not a key, so strings there are not
            // collected.
            expectingKey = !open.empty() && open.back().has_value();
        } else if (c == '"') {
            const qsizetype begin = at;
            // The whole string is stepped over here, so braces and commas inside it do not count
            // as structure. The character after a backslash is skipped, or an escaped quote would
            // end the string too early.
            for (++at; at < json.size() && json.at(at) != '"'; ++at) {
                if (json.at(at) == '\\')
                    ++at;
            }
            if (expectingKey && !open.empty() && open.back()) {
                const QString key = decodedKey(json.mid(begin, at - begin + 1));
                if (open.back()->contains(key))
                    return key;
                open.back()->insert(key);
            }
            // The next string in this object is the key's value; only a comma makes a key due
            // again.
            expectingKey = false;
        }
    }
    return std::nullopt;
}

// What the dump's bytes say as UTF-8. A UTF-8 byte-order mark is passed over, and UTF-16 with its
// mark, which Windows PowerShell's `>` writes, is converted.
QByteArray utf8Of(const QByteArray& bytes)
{
    if (bytes.startsWith("\xef\xbb\xbf"))
        return bytes.mid(3);
    const bool little = bytes.startsWith("\xff\xfe");
    if (!little && !bytes.startsWith("\xfe\xff"))
        return bytes;
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    // The two bytes of the mark are cut off before decoding. The result goes back to UTF-8 because
    // both the parser and the scan for repeated keys work on UTF-8 bytes.
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(2));
    return text.toUtf8();
}

// Whether `value` has the type that `write` gives the field: a 32-bit integer or a text, or null.
bool hasTypeOf(const AchievementFields::Field& field, const QJsonValue& value)
{
    if (value.isNull())
        return true;
    return field.number ? int32Of(value).has_value() : value.isString();
}

} // namespace

QByteArray write(const AchievementTable& table, const QString& profile, const QString& language)
{
    QJsonArray achievements;
    for (int row = 0; row < table.recordCount(); ++row) {
        // QJsonObject sorts its keys, so an entry's fields appear in key order, not in column
        // order.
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

bool looksLikeDump(const QByteArray& start)
{
    // Only the first character that is not white space decides, so the beginning of a file is
    // enough. A start that is empty or all blanks gives false, and a true answer does not mean
    // that the rest parses.
    const QByteArray text = utf8Of(start);
    const qsizetype first =
        std::find_if(text.begin(), text.end(), [](char c) { return !QByteArrayView(" \t\r\n").contains(c); }) -
        text.begin();
    return first < text.size() && text.at(first) == '{';
}

Read read(const QByteArray& bytes, const QString& path)
{
    const auto notADump = [&path](const char* key, QStringList arguments = {}) {
        arguments.prepend(path);
        return Read{std::nullopt, Notice::message(QString::fromLatin1(key), std::move(arguments))};
    };
    const QByteArray json = utf8Of(bytes);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return notADump("DUMP_BAD_JSON", {parseError.errorString(), QString::number(parseError.offset)});
    if (const std::optional<QString> key = repeatedKey(json))
        return notADump("DUMP_KEY_TWICE", {*key});
    if (!document.isObject())
        return notADump("DUMP_NO_OBJECT");
    const QJsonObject root = document.object();
    for (const QString& key : root.keys()) {
        if (key != ProfileKey && key != LanguageKey && key != AchievementsKey)
            return notADump("DUMP_UNKNOWN_KEY", {key});
    }
    if (!root.value(AchievementsKey).isArray())
        return notADump("DUMP_NO_LIST");
    for (const QString& key : {ProfileKey, LanguageKey}) {
        const QJsonValue value = root.value(key);
        if (!value.isUndefined() && !value.isString() && !(key == LanguageKey && value.isNull()))
            return notADump("DUMP_NOT_TEXT", {key, jsonText(value)});
    }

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
        // What a save does not write is there for the reader; it still has the type `write` gives it.
        for (const AchievementFields::Field& field : AchievementFields::All) {
            const QString key = field.jsonKey.toString();
            const QJsonValue value = object.value(key);
            if (field.onSave == AchievementFields::OnSave::Written || field.column == AchievementTable::ID ||
                value.isUndefined() || hasTypeOf(field, value))
                continue;
            return notADump(field.number ? "DUMP_BAD_NUMBER" : "DUMP_ENTRY_NOT_TEXT", {entry, key, jsonText(value)});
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
    return {std::move(entries), std::nullopt};
}

} // namespace ProfileDump
