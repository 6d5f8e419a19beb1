#include "lang/LangStrings.h"

#include <QVarLengthArray>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Calls `line(start, size)` for each line of `text`, which ends at its first NUL.
template <typename Line> void forEachLine(QStringView text, Line line)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.left(nul);

    // Over the units themselves: the language files are some twenty thousand of them.
    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c > u'\r' || (c != u'\r' && c != u'\n'))
            continue;
        line(start, i - start);
        if (c == u'\r' && i + 1 < size && units[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A line end at the very end opens no further line.
    if (start < text.size())
        line(start, text.size() - start);
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// QString::toCaseFolded's folding, without a string of its own where the key is ASCII (as every
// key of the language files is): there it folds only the letters A to Z.
// `out` is the table's folded keys or a key looked up; `unitsOf` gives its units, which ASCII folds in place.
template <typename Out, typename Units> void appendFolded(Out& out, QStringView key, Units unitsOf)
{
    if (!isAscii(key)) {
        out.append(QStringView(key.toString().toCaseFolded()));
        return;
    }
    const qsizetype at = out.size();
    out.append(key);
    char16_t* const units = unitsOf(out);
    for (qsizetype i = at; i < out.size(); ++i) {
        if (units[i] >= u'A' && units[i] <= u'Z')
            units[i] = static_cast<char16_t>(units[i] - u'A' + u'a');
    }
}

// A key that is looked up, folded on the stack.
struct FoldedKey
{
    QVarLengthArray<char16_t, 64> units;
    qsizetype size() const { return units.size(); }
    void append(QStringView text) { units.append(text.utf16(), text.size()); }
};

} // namespace

QStringList LangStrings::splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&](qsizetype start, qsizetype size) { lines.append(text.sliced(start, size).toString()); });
    return lines;
}

void LangStrings::setText(QStringView text)
{
    clear();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    m_text = (nul >= 0 ? text.left(nul) : text).toString();
    const QStringView all(m_text);
    forEachLine(all, [this](qsizetype start, qsizetype size) { m_lines.append({start, size}); });

    // The keys are folded into one string first, and viewed once it holds them all.
    struct Entry
    {
        Span key;
        QStringView value;
    };
    QList<Entry> entries;
    entries.reserve(m_lines.size());
    m_foldedKeys.reserve(m_text.size());
    for (const Span& line : std::as_const(m_lines)) {
        const QStringView view = all.sliced(line.start, line.size);
        const qsizetype eq = view.indexOf(u'=');
        if (eq < 0)
            continue;
        const qsizetype at = m_foldedKeys.size();
        appendFolded(m_foldedKeys, view.left(eq),
                     [](QString& keys) { return reinterpret_cast<char16_t*>(keys.data()); });
        entries.append({{at, m_foldedKeys.size() - at}, view.sliced(eq + 1)});
    }
    m_valueOfKey.reserve(entries.size());
    // The first line with a key wins: walked from the end, each earlier line replaces a later one.
    const QStringView folded(m_foldedKeys);
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        m_valueOfKey.insert(folded.sliced(entries[i].key.start, entries[i].key.size), entries[i].value);
}

std::optional<QStringView> LangStrings::valueIn(QStringView text, QStringView key)
{
    // A key is all of a line before its first "=": one that holds a line end or "=" is never found.
    if (key.contains(u'=') || key.contains(u'\r') || key.contains(u'\n'))
        return std::nullopt;
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.left(nul);
    // Searched for, not split into lines: a file is some twenty thousand units, and the key is
    // found where a line starts with it and an "=" follows.
    for (qsizetype at = text.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        const qsizetype eq = at + key.size();
        if ((at > 0 && text[at - 1] != u'\r' && text[at - 1] != u'\n') || eq >= text.size() || text[eq] != u'=')
            continue;
        qsizetype end = eq + 1;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        return text.sliced(eq + 1, end - eq - 1);
    }
    return std::nullopt;
}

void LangStrings::clear()
{
    m_valueOfKey.clear();
    m_lines.clear();
    m_foldedKeys.clear();
    m_text.clear();
}

QStringList LangStrings::lines() const
{
    QStringList lines;
    lines.reserve(m_lines.size());
    for (const Span& line : m_lines)
        lines.append(QStringView(m_text).sliced(line.start, line.size).toString());
    return lines;
}

QString LangStrings::getString(QStringView key) const
{
    FoldedKey folded;
    appendFolded(folded, key, [](FoldedKey& units) { return units.units.data(); });
    const auto found = m_valueOfKey.constFind(QStringView(folded.units.constData(), folded.units.size()));
    if (found != m_valueOfKey.cend())
        return found->toString();
    return u"#"_s + key.toString() + u"#"_s;
}

bool LangStrings::contains(QStringView key) const
{
    FoldedKey folded;
    appendFolded(folded, key, [](FoldedKey& units) { return units.units.data(); });
    return m_valueOfKey.contains(QStringView(folded.units.constData(), folded.units.size()));
}

LangStrings& LangStrings::instance()
{
    static LangStrings strings;
    return strings;
}

QString GetString(QStringView key)
{
    return LangStrings::instance().getString(key);
}
