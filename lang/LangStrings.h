#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The table of language texts: "key=value" lines looked up by key. One process-wide instance
// holds the texts of the current language; every caption and message goes through GetString.
class LangStrings
{
public:
    LangStrings() = default;
    // The index points into the table's own text.
    LangStrings(const LangStrings&) = delete;
    LangStrings& operator=(const LangStrings&) = delete;

    // Replaces the whole content with the lines of a text (split at CR LF, lone CR or lone LF;
    // a NUL character ends the text).
    void setText(QStringView text);
    void clear();

    // The lines as setText split them, made afresh on each call.
    QStringList lines() const;

    // The value of the first entry whose key equals `key`, letter case ignored; a missing key
    // comes back as "#key#".
    QString getString(QStringView key) const;
    bool contains(QStringView key) const;

    // The texts of the running program.
    static LangStrings& instance();

    // Splits a text into lines the way the language files are read.
    static QStringList splitLines(QStringView text);

    // The value getString would give for `key` once `text` were set, without building the table:
    // for reading one entry of a file that is not the current language's; none when no line holds it.
    static std::optional<QStringView> valueIn(QStringView text, QStringView key);

private:
    struct Span
    {
        qsizetype start = 0;
        qsizetype size = 0;
    };

    // The text as given, up to a NUL; the lines, the keys and the values are views into it.
    QString m_text;
    QList<Span> m_lines;
    // Every key, case-folded, one after the other: the index's keys are views into it.
    QString m_foldedKeys;
    // Each folded key to the value of the first line that holds it: the window looks texts up on
    // every paint of the list. Views, not strings of their own: a copy of each of the four
    // hundred keys and lines showed in the start-up, and again in freeing them at the end.
    QHash<QStringView, QStringView> m_valueOfKey;
};

// Looks `key` up in the process-wide language table.
QString GetString(QStringView key);
