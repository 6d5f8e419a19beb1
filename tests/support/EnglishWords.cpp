#include "support/EnglishWords.h"

#include "support/LanguageFile.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs of two or more letters, case-folded; the placeholders' digits and signs split them.
QSet<QString> wordsOf(const QString& text)
{
    static const QRegularExpression word(u"\\p{L}{2,}"_s);
    QSet<QString> words;
    for (auto match = word.globalMatch(text); match.hasNext();)
        words.insert(match.next().captured().toCaseFolded());
    return words;
}

} // namespace

EnglishWords::EnglishWords()
{
    for (const QString& value : LanguageFile::values(u"English"_s))
        m_words.unite(wordsOf(value));
    // Runs after the English words are in, as subtracting from an empty set would take nothing
    // away. If the English file cannot be read, the set stays empty and foundIn finds nothing.
    for (const QString& value : LanguageFile::values(u"Russian"_s))
        m_words.subtract(wordsOf(value));
}

QStringList EnglishWords::foundIn(const QString& text, const QStringList& paths) const
{
    // The longest first: a profile's path is the start of its backup's.
    QStringList longestFirst = paths;
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString rest = text;
    for (const QString& path : std::as_const(longestFirst))
        rest.remove(path);
    QStringList found;
    for (const QString& part : rest.split(QRegularExpression(u"[\\s'\"]+"_s), Qt::SkipEmptyParts)) {
        // A profile's file name (and its backup's) is no word either.
        if (part.contains(u'/') || part.contains(u'\\') || part.contains(u".MassEffectProfile"_s))
            continue;
        for (const QString& word : wordsOf(part)) {
            if (m_words.contains(word))
                found.append(word);
        }
    }
    return found;
}
