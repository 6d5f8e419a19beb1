#pragma once

#include "lang/LangStrings.h"
#include "lang/Notice.h"
#include "profile/Reported.h"
#include "profile/SaveConversation.h"

#include <QStringList>

// Collects what a load or a save has to tell the user, split as the window shows it, and answers
// the questions the window and the tool ask as told.
class RecordingMessages : public SaveConversation
{
public:
    // Records the notices of `result`; its code.
    template <typename Code> Code take(const Reported<Code>& result)
    {
        record(result.notices);
        return result.code;
    }

    void record(const Notices& notices)
    {
        for (const Notice& notice : notices)
            (notice.kind() == Notice::Kind::ErrorReport ? errors : messages).append(notice.text());
    }

    bool askOkCancel(const QString& title, const QString& text)
    {
        questions.append(title + u'|' + text);
        return answerOk;
    }

    void report(const Notices& notices) override { record(notices); }
    bool goOnWithoutBackup(const Notice& question) override
    {
        return askOkCancel(GetString(QStringLiteral("WARNING")), question.text());
    }
    bool goOnWithoutJournal(const Notice& question) override
    {
        return askOkCancel(GetString(QStringLiteral("WARNING")), question.text());
    }

    bool silent() const { return messages.isEmpty() && errors.isEmpty() && questions.isEmpty(); }

    QStringList messages;
    QStringList errors;
    QStringList questions;
    bool answerOk = false;
};
