#pragma once

#include "ZipResource/ZipResult.h"

#include <QString>
#include <QStringList>
#include <functional>

// The languages packed into the program and the choice among them. A language is its line in
// "Languages.txt" and its file "<name>.ini" beside it.
namespace LanguagePack {

// The names listed in "Languages.txt", in file order, or why the list cannot be read.
ZipResult<QStringList> languages();

// The language that a language without a usable file falls back to.
QString fallbackLanguage();

// The English name of the system locale's language; empty when longer than 18 characters.
QString GetSystemLanguage();

// The index of the item equal to `systemLanguage`, letter case ignored; else 0.
int initialChoice(const QStringList& items, const QString& systemLanguage);

// Fills the process-wide LangStrings from "<name>.ini", or silently from the fallback language's
// file when that fails, and gives the member it read. When that fails too, the previous texts
// stay and the failure is the result.
ZipResult<QString> loadLanguage(const QString& name);

// Reads one language file by its member name.
using MemberReader = std::function<ZipResult<QString>(const QString& memberName)>;

// loadLanguage with the files taken from `read` instead of the embedded archive.
ZipResult<QString> loadLanguage(const QString& name, const MemberReader& read);

} // namespace LanguagePack
