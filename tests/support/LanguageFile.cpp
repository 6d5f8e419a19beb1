#include "support/LanguageFile.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// The files are in Windows-1251; this is the part of it they use: ASCII, the Cyrillic letters
// and the guillemets. Anything else comes out as U+FFFD, which no expected text holds.
QChar fromCodePage1251(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80)
        return QChar(static_cast<char16_t>(value));
    if (value >= 0xC0)
        return QChar(static_cast<char16_t>(u'\u0410' + (value - 0xC0)));
    switch (value) {
    case 0xA8:
        return QChar(u'\u0401');
    case 0xB8:
        return QChar(u'\u0451');
    case 0xAB:
        return QChar(u'\u00AB');
    case 0xBB:
        return QChar(u'\u00BB');
    default:
        return QChar(QChar::ReplacementCharacter);
    }
}

} // namespace

namespace LanguageFile {

namespace {

// The file's entries as key and value, decoded.
QList<QPair<QByteArray, QString>> entries(const QString& language)
{
    QList<QPair<QByteArray, QString>> found;
    QFile file(QStringLiteral(ORVANE_RESOURCES_DIR) + u'/' + language + u".ini"_s);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        QString value;
        for (const char byte : line.mid(eq + 1))
            if (byte != '\r')
                value += fromCodePage1251(byte);
        found.append({line.left(eq), value});
    }
    return found;
}

} // namespace

QString text(const QString& language, const QString& key)
{
    const QByteArray wanted = key.toLatin1();
    for (const auto& [entryKey, value] : entries(language)) {
        if (entryKey == wanted)
            return value;
    }
    return {};
}

QStringList values(const QString& language)
{
    QStringList all;
    for (const auto& entry : entries(language))
        all.append(entry.second);
    return all;
}

} // namespace LanguageFile
