#pragma once

#include "profile/ProfileMessages.h"

class QWidget;

// Shows what the profile reader and writer have to say in message boxes over the main window.
class MessageBoxMessages : public ProfileMessages
{
public:
    explicit MessageBoxMessages(QWidget* owner) : m_owner(owner) {}

    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool askOkCancel(const QString& title, const QString& text) override;

    enum class Answer { Save, Discard, Cancel };
    // Before the pending changes would be lost: Save is the default, Esc is Cancel.
    Answer askSaveDiscardCancel(const QString& text);
    // A question whose OK button reads `ok`, the default, besides Cancel; true for OK.
    bool askOkNamed(const QString& text, const QString& ok);

private:
    QWidget* m_owner;
};
