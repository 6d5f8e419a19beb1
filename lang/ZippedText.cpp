#include "lang/ZippedText.h"

#include "ZipResource/ZipResource.h"
#include "lang/CodePage1251.h"
#include "lang/LangStrings.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The language files are written in Windows code page 1251; ASCII reads the same in it. The
// lines come back each with CR LF, the last one too.
// Text whose lines all end in CR LF already, but maybe the last, and that holds no NUL: the join
// below would only add the last line's end.
bool isJoined(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\0' || c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[++i] != u'\n')))
            return false;
    }
    return true;
}

QString decodedText(const QByteArray& bytes)
{
    // Below 0x80 the code page is ASCII: the English file, all of it ASCII, needs no decoder.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    const std::optional<QString> text = ascii ? QString::fromLatin1(bytes) : CodePage1251::decode(bytes);
    if (!text)
        throw ZipResourceError(u"No decoder for windows-1251"_s);
    if (isJoined(*text))
        return text->isEmpty() || text->endsWith(u'\n') ? *text : *text + u"\r\n"_s;

    QString joined;
    for (const QString& line : LangStrings::splitLines(*text))
        joined += line + u"\r\n"_s;
    return joined;
}

} // namespace

QString ZippedText::fromArchive(const QByteArray& archive, const QString& resourceName, const QString& memberName)
{
    return decodedText(ZipResource::member(archive, resourceName, memberName));
}

QString GetZippedText(const QString& resourceName, const QString& memberName)
{
    return decodedText(ZipResource::embeddedMember(resourceName, memberName));
}
