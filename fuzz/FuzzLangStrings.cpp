// Reads arbitrary bytes as a language file, fills the language table with the text and looks up
// keys taken from it. A file behind UTF-8's byte-order mark is UTF-8, any other code page 1251.
#include "Invariant.h"
#include "lang/LangStrings.h"
#include "lang/ZippedText.h"

#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

QString missing(QStringView key)
{
    return u"#"_s + key.toString() + u"#"_s;
}

// The text as a reader that knows only the two encodings would see it, line ends as they are.
QString expectedText(QByteArrayView bytes)
{
    const QByteArrayView mark("\xEF\xBB\xBF");
    if (bytes.startsWith(mark))
        return QString::fromUtf8(bytes.sliced(mark.size()));
    QStringDecoder codePage("windows-1251");
    return codePage.decode(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ZipResult<QString> decoded = ZippedText::decode(bytes);
    check(decoded.ok(), "a language file could not be decoded");
    const QString& text = decoded.value();

    // The same lines as the plain decoding, each ended by CR LF; the mark is no part of them.
    check(LangStrings::splitLines(text) == LangStrings::splitLines(expectedText(bytes)), "the lines changed");
    check(text.isEmpty() || text.endsWith(u"\r\n"_s), "the last line has no CR LF");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool lineEnd = (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ||
                             (text[i] == u'\n' && i > 0 && text[i - 1] == u'\r');
        check(lineEnd || (text[i] != u'\r' && text[i] != u'\n'), "a line end other than CR LF");
    }
    check(!text.contains(QChar(u'\0')), "a NUL kept");
    if (bytes.startsWith("\xEF\xBB\xBF"))
        check(!text.startsWith(QChar(0xFEFF)), "the byte-order mark read as text");

    LangStrings strings;
    strings.setText(text);
    const QStringList& lines = strings.lines();
    for (const QString& line : lines)
        check(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0')), "a line break kept");

    // Every entry's key finds the first entry with an equal key, letter case ignored.
    int entries = 0;
    for (qsizetype i = 0; i < lines.size() && entries < 64; ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        if (eq < 0)
            continue;
        ++entries;
        const QStringView key = QStringView(lines[i]).left(eq);
        QString expected;
        for (qsizetype j = 0; j <= i; ++j) {
            const qsizetype at = lines[j].indexOf(u'=');
            if (at >= 0 && QStringView(lines[j]).left(at).compare(key, Qt::CaseInsensitive) == 0) {
                expected = lines[j].mid(at + 1);
                break;
            }
        }
        check(strings.getString(key) == expected, "an entry's key does not find the first equal entry");
    }

    // A key cut from anywhere in the text is either an entry's value or comes back framed.
    const uint8_t last = data[size - 1];
    const qsizetype from = text.isEmpty() ? 0 : last % text.size();
    const QStringView key = QStringView(text).mid(from, (last >> 1) % 24);
    const QString value = strings.getString(key);
    bool known = value == missing(key);
    for (qsizetype i = 0; i < lines.size() && !known; ++i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        known = eq >= 0 && lines[i].mid(eq + 1) == value;
    }
    check(known, "a lookup returned text that is no entry's value");

    LangStrings empty;
    check(empty.getString(key) == missing(key), "an empty table found a key");
    return 0;
}
