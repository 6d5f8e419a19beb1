#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// Numbers, dates and counted words as the current language writes them. Each language file names
// its locale ("Locale"), its plural rule ("PluralRule") and its date format ("DATE_TIME").
namespace LanguageFormat {

// The locale of the current language; the C locale when the file names none.
QLocale locale();

// A whole number with the current language's digits and signs, without group separators.
QString number(qint64 value);

// A date and time in the current language's words.
QString dateTime(const QDateTime& when);

// The form of `key` for `count` (the entry KEY.one, KEY.few or KEY.many, picked by the language's
// rule) with its lowest placeholder set to the count; further placeholders are left for arg().
QString counted(QStringView key, qint64 count);

// Which of the forms one, few and many a language's rule gives `count`: "one-many" for English
// (one for 1), "one-few-many" for Russian (one for 1, 21, 31..., few for 2-4, 22-24..., else many).
QString pluralForm(QStringView rule, qint64 count);

} // namespace LanguageFormat
