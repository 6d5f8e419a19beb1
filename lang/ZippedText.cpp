#include "lang/ZippedText.h"

#include "ZipResource/ZipResource.h"
#include "lang/CodePage1251.h"
#include "lang/LangStrings.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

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

// The mark Windows editors write at the start of a file they save as UTF-8.
constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF");

std::optional<QString> decoded(QByteArrayView bytes)
{
    // Invalid sequences come out as U+FFFD, the way an editor shows them to the translator.
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.sliced(Utf8Mark.size()));
    // Below 0x80 the code page is ASCII: the English file, all of it ASCII, needs no decoder.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    return ascii ? QString::fromLatin1(bytes) : CodePage1251::decode(bytes);
}

} // namespace

ZipResult<QString> ZippedText::decode(QByteArrayView bytes)
{
    const std::optional<QString> text = decoded(bytes);
    if (!text)
        return ZipResult<QString>::failed(u"No decoder for windows-1251"_s);
    if (isJoined(*text))
        return ZipResult<QString>::of(text->isEmpty() || text->endsWith(u'\n') ? *text : *text + u"\r\n"_s);

    QString joined;
    for (const QString& line : LangStrings::splitLines(*text))
        joined += line + u"\r\n"_s;
    return ZipResult<QString>::of(joined);
}

ZipResult<QString> ZippedText::fromArchive(const QByteArray& archive, const QString& resourceName,
                                           const QString& memberName)
{
    const ZipResult<QByteArray> bytes = ZipResource::member(archive, resourceName, memberName);
    return bytes ? decode(bytes.value()) : ZipResult<QString>::failed(bytes.error());
}

ZipResult<QString> GetZippedText(const QString& resourceName, const QString& memberName)
{
    const ZipResult<QByteArray> bytes = ZipResource::embeddedMember(resourceName, memberName);
    return bytes ? ZippedText::decode(bytes.value()) : ZipResult<QString>::failed(bytes.error());
}
