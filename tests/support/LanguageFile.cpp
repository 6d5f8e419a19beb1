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

QString text(const QString& language, const QString& key)
{
    QFile file(QStringLiteral(ORVANE_RESOURCES_DIR) + u'/' + language + u".ini"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wanted = key.toLatin1() + '=';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(wanted))
            continue;
        QString value;
        for (const char byte : line.mid(wanted.size()))
            if (byte != '\r')
                value += fromCodePage1251(byte);
        return value;
    }
    return {};
}

} // namespace LanguageFile
