#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The words of the English language file that the Russian one does not use too: a Russian text
// that holds one of them shows an English text where a translation belongs. Names both files
// share (Mass Effect, Steam, "show --json") are no such word.
class EnglishWords
{
public:
    EnglishWords();

    // The English words in `text` once the paths in it are taken out: the `paths` given, any
    // word that holds a slash or a backslash, and the names of profiles.
    QStringList foundIn(const QString& text, const QStringList& paths = {}) const;

private:
    QSet<QString> m_words;
};
