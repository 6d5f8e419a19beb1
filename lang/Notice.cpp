/*
 * Builds a notice's text only when asked, so it follows the language loaded at that moment. The
 * wording decides whether the key is looked up and its arguments filled in, or is itself the text.
 */
#include "lang/Notice.h"

#include "lang/LangStrings.h"

using namespace Qt::Literals::StringLiterals;

QString Notice::text() const
{
    switch (m_wording) {
    case Wording::Numbered:
        return fill(GetString(m_key), m_arguments);
    case Wording::Path: {
        // The path goes in as it is: the text is never used as a format string.
        QString text = GetString(m_key);
        const qsizetype at = text.indexOf(u"%s"_s);
        if (at >= 0 && !m_arguments.isEmpty())
            text.replace(at, 2, m_arguments.first());
        return text;
    }
    case Wording::Fixed:
        return m_key;
    }
    return m_key;
}

QString Notice::fill(const QString& pattern, const QStringList& arguments)
{
    QString text;
    text.reserve(pattern.size());
    const auto isDigit = [&pattern](qsizetype at) {
        return at < pattern.size() && pattern[at] >= u'0' && pattern[at] <= u'9';
    };
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == u'%' && isDigit(at + 1)) {
            qsizetype end = at + 1;
            qsizetype number = 0;
            // Takes two digits at most: "%123" is read as %12 followed by "3".
            while (end < at + 3 && isDigit(end))
                number = number * 10 + pattern[end++].digitValue();
            // A number without an argument stays as written: with three arguments "%12" remains
            // "%12" and is not read as %1 and a "2".
            if (number >= 1 && number <= arguments.size()) {
                text += arguments[number - 1];
                // The loop's own ++at then steps past the last digit.
                at = end - 1;
                continue;
            }
        }
        text += pattern[at];
    }
    return text;
}
