#pragma once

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
    int usage(const QString& text);
    int locate();
    // Looks through the save folders and passes on what the search had to leave out.
    ProfileLocations::Search searchProfiles();
    // Loads the texts; returns the name of the language chosen, empty when the pack lists none.
    QString chooseLanguage(const QString& requested);
    void show(const AchievementTable& table, const QString& path);
    // Makes the edits the command asks for in the table; throws UsageError, before any edit,
    // for an ID the table cannot take.
    static void applyEdits(const CommandLine& commandLine, AchievementTable& table);
    int edit(const CommandLine& commandLine, ProfileDocument& document, ConsoleMessages& messages);
    void printChange(const PendingChanges::Change& change);
    // Says, for each counter set below 0, that the game counts up from there.
    void noteNegativeCounters(const std::vector<PendingChanges::Change>& changes);
    // restore and apply: sets the table to the flags and counters of the file the command names;
    // refused, with nothing changed, when that file cannot give them.
    static std::optional<Notice> takeValues(const CommandLine& commandLine, ProfileDocument& document);
    // The copy of the profile that `restore` takes its values from.
    static QString copyPath(const CommandLine& commandLine, const ProfileDocument& document);
    // True, after saying so, when the game runs and `force` does not override it.
    bool gameRunning(bool force);
    void print(const QString& text);

    QIODevice& m_out;
    QIODevice& m_err;
    QIODevice* m_terminal;
};
