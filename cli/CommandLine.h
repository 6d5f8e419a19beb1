#pragma once

#include "ZipResource/TextError.h"
#include "cli/ToolCommand.h"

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
    // A command of the table, one of the options that stand in for a command, or neither.
    enum class Asked { Help, Version, CommandList, Command, NoCommand };
    // Which copy of the profile `restore` takes its values from.
    enum class Copy { Backup, Original };

    Asked asked = Asked::Help;
    // The row of the command table; null unless a command is asked for.
    const ToolCommand* command = nullptr;
    QString profile;
    QString language;
    bool json = false;
    // locate: each path followed by where it was found, then every place searched.
    bool verbose = false;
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

    bool isEdit() const { return command && command->isEdit(); }

    // The language named by --language, looked for before the rest is parsed so that the
    // complaints about the rest are in it; empty when none is named.
    static QString languageOf(const QStringList& arguments);

    // `arguments` starts with the program's own name; `commands` is the tool's command table,
    // which must outlive the result. Throws UsageError.
    static CommandLine parse(const QStringList& arguments, const ToolCommands& commands);
    static QString helpText(const ToolCommands& commands);
    // An option as the help spells it, with its value's placeholder: "--profile <PATH>".
    static QString optionSyntax(const QString& name);
    // What the bash completion reads: a line for each command, with its name, the options it
    // takes and the placeholders of its arguments, split by colons; an option's placeholder
    // follows it after "=". A first line without a name holds the options that go before any command.
    static QString commandList(const ToolCommands& commands);
};
