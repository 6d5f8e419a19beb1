#pragma once

#include "lang/Notice.h"
#include "profile/SaveConversation.h"

#include <QString>

class QWidget;

// Shows what a load, a save or a recovery has to tell, and the window's questions, in message
// boxes over the main window.
class MessageBoxMessages : public SaveConversation
{
public:
    explicit MessageBoxMessages(QWidget* owner) : m_owner(owner) {}

    // Each notice in its turn: a message box, or the program's error report.
    void report(const Notices& notices) override;
    // The save's questions, with OK and Cancel, Cancel being the default.
    bool goOnWithoutBackup(const Notice& question) override;
    bool goOnWithoutJournal(const Notice& question) override;

    // An expected failure, shown with a single OK button.
    void showMessage(const QString& text);
    // An unexpected failure ("Unknown error. ..."), shown as the program's error report.
    void showError(const QString& text);
    // A question with OK and Cancel, Cancel being the default; true for OK.
    bool askOkCancel(const QString& title, const QString& text);

    enum class Answer { Save, Discard, Cancel };
    // Before the pending changes would be lost: Cancel is the default and Esc, so that neither
    // key writes the profile nor drops the changes.
    Answer askSaveDiscardCancel(const QString& text);
    // Before an action the player chose drops the pending changes: the button that goes on reads
    // `drop`; Cancel is the default and Esc. True for `drop`.
    bool askToDrop(const QString& text, const QString& drop);
    // A question whose OK button reads `ok`, the default, besides Cancel; true for OK.
    bool askOkNamed(const QString& text, const QString& ok);

private:
    QWidget* m_owner;
};
