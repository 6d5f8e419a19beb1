#pragma once

#include "ZipResource/TextError.h"

#include <QList>
#include <QString>
#include <QStringList>

// A command line the tool cannot act on, with the message that says why.
class UsageError : public TextError
{
public:
    using TextError::TextError;
};

// What the tool was asked to do, as far as it can be told without the profile.
struct CommandLine
{
    enum class Command { Help, Version, Show, Achieve, Unachieve, SetValue, Locate, Restore, Apply };
    // Which copy of the profile `restore` takes its values from.
    enum class Copy { Backup, Original };

    Command command = Command::Help;
    QString profile;
    QString language;
    bool json = false;
    bool all = false;
    bool dryRun = false;
    bool force = false;
    bool quiet = false;
    // Achievement numbers, each from 0 to 45, in the order given.
    QList<qint32> ids;
    qint32 value = 0;
    Copy from = Copy::Backup;
    // apply: the profile or dump to take the values from.
    QString source;
    // apply: every flag and counter becomes the source's, instead of adding what is missing.
    bool replace = false;

    bool isEdit() const
    {
        return command == Command::Achieve || command == Command::Unachieve || command == Command::SetValue ||
               command == Command::Restore || command == Command::Apply;
    }

    // The language named by --language, looked for before the rest is parsed so that the
    // complaints about the rest are in it; empty when none is named.
    static QString languageOf(const QStringList& arguments);

    // `arguments` starts with the program's own name. Throws UsageError.
    static CommandLine parse(const QStringList& arguments);
    static QString helpText();
};
