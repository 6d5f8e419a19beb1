#pragma once

#include "lang/Notice.h"
#include "profile/SaveConversation.h"

#include <QIODevice>

// Tells the user on standard error what the window would show in a message box: the notices
// of a load, a save or a recovery, one line each, in their order. The one
// question, whether to save without a backup, is answered by the --force switch, or else asked
// on the terminal; with no terminal to answer it, the answer is no.
class ConsoleMessages : public SaveConversation
{
public:
    // `terminal` is where answers are read from, as UTF-8; null when standard input is no terminal.
    ConsoleMessages(QIODevice& err, bool force, QIODevice* terminal = nullptr)
        : m_err(err), m_force(force), m_terminal(terminal)
    {
    }

    void report(const Notices& notices) override;
    // Whether to go on without a backup; true for yes.
    bool askOkCancel(const QString& title, const QString& text);
    // --force or the terminal's answer lets a save go on without a backup.
    bool goOnWithoutBackup(const Notice& question) override;
    // Only --force goes on without a journal: a crash would leave the profile half written.
    bool goOnWithoutJournal(const Notice& question) override;

    // True once the user, or --force, chose to save without a backup.
    bool wentOnWithoutBackup() const { return m_withoutBackup; }

    // Writes one line, prefixed with the program's name.
    static void print(QIODevice& err, const QString& text);

private:
    QIODevice& m_err;
    bool m_force;
    QIODevice* m_terminal;
    bool m_withoutBackup = false;
};
