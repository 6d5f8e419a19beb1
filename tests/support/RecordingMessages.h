#pragma once

#include "profile/ProfileMessages.h"

#include <QStringList>

// Collects what the core would show the user, and answers its questions as told.
class RecordingMessages : public ProfileMessages
{
public:
    void showMessage(const QString& text) override { messages.append(text); }
    void showError(const QString& text) override { errors.append(text); }
    bool askOkCancel(const QString& title, const QString& text) override
    {
        questions.append(title + u'|' + text);
        return answerOk;
    }

    bool silent() const { return messages.isEmpty() && errors.isEmpty() && questions.isEmpty(); }

    QStringList messages;
    QStringList errors;
    QStringList questions;
    bool answerOk = false;
};
