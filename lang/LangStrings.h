#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The table of language texts: "key=value" lines looked up by key. One process-wide instance
// holds the texts of the current language; every caption and message goes through GetString.
class LangStrings
{
public:
    // Replaces the whole content with the lines of a text (split at CR LF, lone CR or lone LF;
    // a NUL character ends the text).
    void setText(QStringView text);
    void clear();

    const QStringList& lines() const { return m_lines; }

    // The value of the first entry whose key equals `key`, letter case ignored; a missing key
    // comes back as "#key#".
    QString getString(QStringView key) const;
    bool contains(QStringView key) const;

    // The texts of the running program.
    static LangStrings& instance();

    // Splits a text into lines the way the language files are read.
    static QStringList splitLines(QStringView text);

private:
    QStringList m_lines;
    // Each key, case-folded, to the first line that holds it: the window looks texts up on every
    // paint of the list, and a scan of all the lines each time showed in the start-up.
    QHash<QString, qsizetype> m_firstLineOfKey;
};

// Looks `key` up in the process-wide language table.
QString GetString(QStringView key);
