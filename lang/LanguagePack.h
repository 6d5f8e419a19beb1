#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The languages packed into the program and the choice among them.
namespace LanguagePack {

// The names listed in "Languages.txt", in file order. Throws ZipResourceError.
QStringList languages();

// The English name of the system locale's language; empty when longer than 18 characters.
QString GetSystemLanguage();

// The index of the item equal to `systemLanguage`, letter case ignored; else 0.
int initialChoice(const QStringList& items, const QString& systemLanguage);

// Fills the process-wide LangStrings from "<name>.ini", or silently from "English.ini" when that
// fails. Throws ZipResourceError, leaving the previous texts, when English fails too.
void loadLanguage(const QString& name);

// Reads one language file by its member name; throws ZipResourceError on failure.
using MemberReader = std::function<QString(const QString& memberName)>;

// loadLanguage with the files taken from `read` instead of the embedded archive.
void loadLanguage(const QString& name, const MemberReader& read);

} // namespace LanguagePack
