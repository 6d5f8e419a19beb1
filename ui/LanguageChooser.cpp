#include "ui/LanguageChooser.h"

#include "lang/LanguagePack.h"

#include <QComboBox>

void LanguageChooser::fill(QComboBox& chooser, const QStringList& languages)
{
    for (const QString& language : languages)
        chooser.addItem(LanguagePack::ownName(language), language);
}

QString LanguageChooser::chosen(const QComboBox& chooser)
{
    return chooser.currentData().toString();
}
