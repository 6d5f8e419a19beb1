#include "profile/EditResult.h"

#include "lang/LangStrings.h"

QString EditResult::errorString() const
{
    if (accepted())
        return {};
    // One pass from %1 to %99, so that an argument that holds a "%2" of its own (a path can) stays
    // as it is, and a translation may take the arguments in another order.
    const QString pattern = GetString(m_key);
    QString text;
    text.reserve(pattern.size());
    const auto isDigit = [&pattern](qsizetype at) {
        return at < pattern.size() && pattern[at] >= u'0' && pattern[at] <= u'9';
    };
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == u'%' && isDigit(at + 1)) {
            qsizetype end = at + 1;
            qsizetype number = 0;
            while (end < at + 3 && isDigit(end))
                number = number * 10 + pattern[end++].digitValue();
            if (number >= 1 && number <= m_arguments.size()) {
                text += m_arguments[number - 1];
                at = end - 1;
                continue;
            }
        }
        text += pattern[at];
    }
    return text;
}
