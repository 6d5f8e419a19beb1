#pragma once

#include <QString>
#include <QStringList>

// The texts of a language file in resources/, read apart from the program's language pack: a
// test that checks a message the program shows states what the file says, not what the program's
// own lookup returns.
namespace LanguageFile {

// The value of `key` in resources/<language>.ini, as the file spells it; a null string when the
// file or the key is missing.
QString text(const QString& language, const QString& key);

// The same from <folder>/<language>.ini, a language folder laid out like resources/.
QString textIn(const QString& folder, const QString& language, const QString& key);

// The languages resources/Languages.txt lists, in its order; those of <folder>/Languages.txt.
QStringList languages();
QStringList languagesIn(const QString& folder);

// Every value of resources/<language>.ini, in file order.
QStringList values(const QString& language);

} // namespace LanguageFile
