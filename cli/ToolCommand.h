#pragma once

#include "lang/Notice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct CommandLine;
class ProfileDocument;
class ProfileTool;

// One command of the tool, a row of its command table: the parser, the help, the listing the
// bash completion reads and the dispatch all take the command from here.
struct ToolCommand
{
    // The shape of the words after the command's name.
    enum class Arguments {
        None,
        IdsOrAll,   // one or more achievement IDs, or --all
        IdAndValue, // an achievement ID and a counter value
        Source,     // one file to take values from
    };

    using RunAlone = int (ProfileTool::*)(const CommandLine& commandLine);
    using RunOnRead = int (ProfileTool::*)(const CommandLine& commandLine, ProfileDocument& document);
    // Makes the edit in the document's table; refused, with nothing changed, with the reason.
    // Throws UsageError, before any change, for an ID the table cannot take. A restore also names
    // the copy it took the values from, whose bytes the save writes back as they are; the other
    // edits leave `restoredCopy` empty.
    using Change = std::optional<Notice> (*)(const CommandLine& commandLine, ProfileDocument& document,
                                             QString& restoredCopy);

    // What runs a command, by what it needs: nothing, the profile as read, or the profile to
    // change and save (an edit). A row names one of the three.
    struct Run
    {
        Run(RunAlone runAlone) : alone(runAlone) {}
        Run(RunOnRead runOnRead) : onRead(runOnRead) {}
        Run(Change makeChange) : change(makeChange) {}

        RunAlone alone = nullptr;
        RunOnRead onRead = nullptr;
        Change change = nullptr;
    };

    QString name;
    // What follows the name in the help's list of commands.
    QString usage;
    // The language key of what the help says it does.
    const char16_t* helpKey;
    // The options of only some commands that this one takes; every command takes --profile and
    // --language, and every edit --dry-run, --force and --quiet.
    QStringList options;
    Arguments arguments;
    // The language key of the message for words that do not fit `arguments`; a "%1" in it stands
    // for the command's name.
    const char16_t* argumentsError;
    Run run;

    bool isEdit() const { return run.change != nullptr; }
    // The placeholders of the arguments, as the help names them, "..." after one that repeats.
    QStringList placeholders() const;
};

using ToolCommands = QList<ToolCommand>;
