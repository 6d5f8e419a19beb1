#pragma once

#include "profile/ProfileMessages.h"

#include <QIODevice>

// Tells the user on standard error what the window would show in a message box. The one
// question, whether to save without a backup, is answered by the --force switch.
class ConsoleMessages : public ProfileMessages
{
public:
    ConsoleMessages(QIODevice& err, bool force) : m_err(err), m_force(force) {}

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool askOkCancel(const QString& title, const QString& text) override;

    // Writes one line, prefixed with the program's name.
    static void print(QIODevice& err, const QString& text);

private:
    QIODevice& m_err;
    bool m_force;
};
