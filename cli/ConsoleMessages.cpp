#include "cli/ConsoleMessages.h"

#include "lang/LangStrings.h"

#include <QCoreApplication>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

void ConsoleMessages::print(QIODevice& err, const QString& text)
{
    // An argument that is no UTF-8 starts with a zero character (NativePath::isUnrepresentable);
    // a message that quotes it shows the rest, its text with the bytes written \xNN.
    QString line = QCoreApplication::applicationName() + u": "_s + text + u'\n';
    line.remove(QChar(u'\0'));
    err.write(line.toUtf8());
}

void ConsoleMessages::report(const Notices& notices)
{
    // An error report and a message read the same on a terminal.
    for (const Notice& notice : notices)
        print(m_err, notice.text());
}

bool ConsoleMessages::goOnWithoutBackup(const Notice& question)
{
    return askOkCancel(GetString(u"WARNING"_s), question.text());
}

bool ConsoleMessages::goOnWithoutJournal(const Notice& question)
{
    report({Notice::message(u"NO_JOURNAL_FORCE"_s, question.arguments())});
    return m_force;
}

bool ConsoleMessages::askOkCancel(const QString& title, const QString& text)
{
    if (m_force) {
        print(m_err, GetString(u"TOOL_FORCED"));
        m_withoutBackup = true;
        return true;
    }
    if (!m_terminal) {
        // A question nobody can read would only look like the tool hung or went on.
        print(m_err, GetString(u"TOOL_NO_TERMINAL"));
        return false;
    }
    m_err.write((QCoreApplication::applicationName() + u": "_s + title + u": "_s + text + u' ' +
                 GetString(u"TOOL_YES_NO") + u' ')
                    .toUtf8());
    const QString answer = QString::fromUtf8(m_terminal->readLine()).trimmed();
    // Each language lists the answers that mean yes; a player at a Russian keyboard may still
    // type the Latin "y".
    const QStringList yes = GetString(u"TOOL_YES_ANSWERS").split(u',', Qt::SkipEmptyParts);
    m_withoutBackup = !answer.isEmpty() && std::any_of(yes.begin(), yes.end(), [&](const QString& word) {
        return answer.compare(word.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (!m_withoutBackup)
        print(m_err, GetString(u"TOOL_CANCELLED"));
    return m_withoutBackup;
}
