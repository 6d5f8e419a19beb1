#pragma once

#include <QString>

// How the profile reader and writer talk to the user. The window answers with message boxes,
// the command-line tool with standard error; the core itself shows nothing.
class ProfileMessages
{
public:
    virtual ~ProfileMessages() = default;

    // An expected failure, shown with a single OK button.
    virtual void showMessage(const QString& text) = 0;
    // An unexpected failure ("Unknown error. ..."), shown as the program's error report.
    virtual void showError(const QString& text) = 0;
    // A question with OK and Cancel, Cancel being the default; true for OK.
    virtual bool askOkCancel(const QString& title, const QString& text) = 0;

    // The language text of `key` with `path` in place of its "%s". The text is never used
    // as a format string.
    static QString withPath(const QString& key, const QString& path);

    static QString cantLoadText();
    static QString cantSaveText();
    // The question before a save goes on without the backup it could not make; where there is
    // no backup from before either, it says that the profile will have none.
    static QString backupQuestion(const QString& backupPath);
};
