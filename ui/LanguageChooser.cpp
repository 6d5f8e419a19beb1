#include "ui/LanguageChooser.h"

#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "ui/widgets/NamedComboBoxAccessible.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

void LanguageChooser::fill(QComboBox& chooser, const QStringList& languages, int initial)
{
    const QSignalBlocker quiet(chooser);
    for (const QString& language : languages)
        chooser.addItem(LanguagePack::ownName(language), language);
    chooser.setCurrentIndex(initial);
    NamedComboBoxAccessible::enable(&chooser);
}

void LanguageChooser::retranslate(QComboBox& chooser, QLabel& label)
{
    chooser.setAccessibleName(GetString(u"Language"));
    label.setText(GetString(u"Language") + u':');
}

QString LanguageChooser::chosen(const QComboBox& chooser)
{
    return chooser.currentData().toString();
}
