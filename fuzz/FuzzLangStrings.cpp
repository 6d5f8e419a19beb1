// Fills the language table with arbitrary text and looks up keys taken from it. The first byte
// picks how the rest is decoded: 8-bit (as the language files are read) or UTF-8.
#include "lang/LangStrings.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

QString missing(QStringView key)
{
    return u"#"_s + key.toString() + u"#"_s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const auto length = static_cast<qsizetype>(size - 1);
    const QString text = (data[0] & 1) ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);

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
    const qsizetype from = text.isEmpty() ? 0 : data[0] % text.size();
    const QStringView key = QStringView(text).mid(from, (data[0] >> 1) % 24);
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
