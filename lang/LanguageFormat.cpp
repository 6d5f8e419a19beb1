/*
 * Formats values by settings read from the language table on every call, so a newly loaded
 * language takes effect at once. counted() joins the parts: the rule picks a form, the form
 * completes the key, and number() fills the text.
 */
#include "lang/LanguageFormat.h"

#include "lang/LangStrings.h"

using namespace Qt::Literals::StringLiterals;

namespace LanguageFormat {

QLocale locale()
{
    const QString name = GetString(u"Locale");
    // A missing "Locale" entry comes back as "#Locale#".
    return name.startsWith(u'#') ? QLocale::c() : QLocale(name);
}

QString number(qint64 value)
{
    // Without group separators: counters are typed back into the Current field as plain digits.
    QLocale shown = locale();
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown.toString(value);
}

QString dateTime(const QDateTime& when)
{
    return locale().toString(when, GetString(u"DATE_TIME"));
}

QString pluralForm(QStringView rule, qint64 count)
{
    const qint64 n = count < 0 ? -count : count;
    if (rule == u"one-few-many") {
        const qint64 ones = n % 10;
        // The last two digits catch the teens: 11 and 112 are "many", though 21 is "one" and 102
        // is "few".
        const qint64 tens = n % 100;
        if (ones == 1 && tens != 11)
            return u"one"_s;
        if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
            return u"few"_s;
        return u"many"_s;
    }
    // Any other rule lands here, a missing one too.
    return n == 1 ? u"one"_s : u"many"_s;
}

QString counted(QStringView key, qint64 count)
{
    const QString form = pluralForm(GetString(u"PluralRule"), count);
    return GetString(key.toString() + u'.' + form).arg(number(count));
}

} // namespace LanguageFormat
