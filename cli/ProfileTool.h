#pragma once

#include "ZipResource/ZipResult.h"
#include "cli/CommandLine.h"
#include "discovery/ProfileLocations.h"
#include "lang/Notice.h"
#include "profile/AchievementTable.h"
#include "profile/PendingChanges.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

class ConsoleMessages;
class ProfileDocument;

// The orvane-profile command-line tool: shows and edits a profile through the same table,
// reader and writer as the window.
class ProfileTool
{
public:
    enum ExitStatus { Done = 0, Failed = 1, UsageFailed = 2 };

    // `terminal` is standard input where it is a terminal, the one place a question can be
    // answered; null otherwise.
    ProfileTool(QIODevice& out, QIODevice& err, QIODevice* terminal = nullptr)
        : m_out(out), m_err(err), m_terminal(terminal)
    {
    }

    // `arguments` starts with the program's own name.
    int run(const QStringList& arguments);

private:
    // The tool's commands, one row each.
    static const ToolCommands& commands();

    int usage(const QString& text);
    int locate(const CommandLine& commandLine);
    int show(const CommandLine& commandLine, ProfileDocument& document);
    // Looks through the save folders and passes on what the search had to leave out.
    ProfileLocations::Search searchProfiles();
    // Loads the texts; gives the name of the language chosen, empty when the pack lists none, or
    // why no language could be read.
    ZipResult<QString> chooseLanguage(const QString& requested);
    void printTable(const AchievementTable& table, const QString& path);
    int edit(const CommandLine& commandLine, ProfileDocument& document, ConsoleMessages& messages);
    void printChange(const PendingChanges::Change& change);
    // Says, for each counter set below 0, that the game counts up from there.
    void noteNegativeCounters(const std::vector<PendingChanges::Change>& changes);
    // True, after saying so, when the game runs and `force` does not override it.
    bool gameRunning(bool force);
    void print(const QString& text);

    QIODevice& m_out;
    QIODevice& m_err;
    QIODevice* m_terminal;
    // The language the texts were loaded in, empty when the pack lists none.
    QString m_language;
};
