#include "support/LanguageFile.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Files without UTF-8's byte-order mark are in Windows-1251; this is the part of it they use:
// ASCII, the Cyrillic letters and the guillemets. Anything else comes out as U+FFFD, which no
// expected text holds.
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
QList<QPair<QByteArray, QString>> entries(const QString& folder, const QString& language)
{
    QList<QPair<QByteArray, QString>> found;
    QFile file(folder + u'/' + language + u".ini"_s);
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QByteArray bytes = file.readAll();
    const QByteArray utf8Mark("\xEF\xBB\xBF");
    const bool utf8 = bytes.startsWith(utf8Mark);
    if (utf8)
        bytes.remove(0, utf8Mark.size());
    for (QByteArray line : bytes.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        line.replace('\r', QByteArray());
        QString value;
        if (utf8) {
            value = QString::fromUtf8(line.mid(eq + 1));
        } else {
            for (const char byte : line.mid(eq + 1))
                value += fromCodePage1251(byte);
        }
        found.append({line.left(eq), value});
    }
    return found;
}

} // namespace

QString text(const QString& language, const QString& key)
{
    return textIn(QStringLiteral(ORVANE_RESOURCES_DIR), language, key);
}

QString textIn(const QString& folder, const QString& language, const QString& key)
{
    const QByteArray wanted = key.toLatin1();
    for (const auto& [entryKey, value] : entries(folder, language)) {
        if (entryKey == wanted)
            return value;
    }
    return {};
}

QStringList languages()
{
    return languagesIn(QStringLiteral(ORVANE_RESOURCES_DIR));
}

QStringList languagesIn(const QString& folder)
{
    QFile file(folder + u"/Languages.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (const QByteArray name = line.trimmed(); !name.isEmpty())
            names.append(QString::fromUtf8(name));
    }
    return names;
}

QStringList values(const QString& language)
{
    QStringList all;
    for (const auto& entry : entries(QStringLiteral(ORVANE_RESOURCES_DIR), language))
        all.append(entry.second);
    return all;
}

} // namespace LanguageFile
