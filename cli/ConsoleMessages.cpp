#include "cli/ConsoleMessages.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

void ConsoleMessages::print(QIODevice& err, const QString& text)
{
    err.write((QCoreApplication::applicationName() + u": "_s + text + u'\n').toUtf8());
}

void ConsoleMessages::report(const Notices& notices)
{
    // An error report and a message read the same on a terminal.
    for (const Notice& notice : notices)
        print(m_err, notice.text());
}

bool ConsoleMessages::askOkCancel(const QString& title, const QString& text)
{
    if (m_force) {
        print(m_err, u"the backup of the profile could not be made; going on without one (--force)."_s);
        m_withoutBackup = true;
        return true;
    }
    if (!m_terminal) {
        // A question nobody can read would only look like the tool hung or went on.
        print(m_err, u"the backup of the profile could not be made, and with no terminal to ask whether to go on "
                     u"without one, nothing was written; --force saves without a backup."_s);
        return false;
    }
    m_err.write((QCoreApplication::applicationName() + u": "_s + title + u": "_s + text + u" [y/N] "_s).toUtf8());
    const QString answer = QString::fromLocal8Bit(m_terminal->readLine()).trimmed();
    m_withoutBackup =
        answer.compare(u"y"_s, Qt::CaseInsensitive) == 0 || answer.compare(u"yes"_s, Qt::CaseInsensitive) == 0;
    if (!m_withoutBackup)
        print(m_err, u"cancelled, nothing written."_s);
    return m_withoutBackup;
}
