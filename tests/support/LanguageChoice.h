#pragma once

#include <QComboBox>
#include <QString>

// Picks a language in a window's chooser by the name "Languages.txt" lists, which the chooser
// keeps beside the name each language gives itself.
namespace LanguageChoice {

inline void choose(QComboBox& chooser, const QString& language)
{
    chooser.setCurrentIndex(chooser.findData(language));
}

inline QString chosen(const QComboBox& chooser)
{
    return chooser.currentData().toString();
}

} // namespace LanguageChoice
