#include "lang/LangStrings.h"

using namespace Qt::Literals::StringLiterals;

QStringList LangStrings::splitLines(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.left(nul);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // A line end at the very end opens no further line.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

void LangStrings::setText(QStringView text)
{
    m_lines = splitLines(text);
    m_firstLineOfKey.clear();
    m_firstLineOfKey.reserve(m_lines.size());
    // The first line with a key wins: walked from the end, each earlier line replaces a later one.
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq >= 0)
            m_firstLineOfKey.insert(QStringView(m_lines[i]).left(eq).toString().toCaseFolded(), i);
    }
}

void LangStrings::clear()
{
    m_lines.clear();
    m_firstLineOfKey.clear();
}

QString LangStrings::getString(QStringView key) const
{
    const auto found = m_firstLineOfKey.constFind(key.toString().toCaseFolded());
    if (found != m_firstLineOfKey.cend()) {
        const QString& line = m_lines[*found];
        return line.mid(line.indexOf(u'=') + 1);
    }
    return u"#"_s + key.toString() + u"#"_s;
}

bool LangStrings::contains(QStringView key) const
{
    return m_firstLineOfKey.contains(key.toString().toCaseFolded());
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
