#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;

// The language chooser's items: each language under the name it gives itself, so that a player
// finds their own among names they may not read, with the name "Languages.txt" lists kept as the
// item's data: that name picks the file to load.
namespace LanguageChooser {

// Chooses the language at `initial` without a word; also makes a screen reader hear the chooser
// by its name, as elsewhere, not by its item.
void fill(QComboBox& chooser, const QStringList& languages, int initial);

// Names the chooser and captions its label in the current language.
void retranslate(QComboBox& chooser, QLabel& label);

// The listed name of the chosen language; empty while there is none.
QString chosen(const QComboBox& chooser);

} // namespace LanguageChooser
