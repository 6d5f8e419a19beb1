#pragma once

#include "cli/CommandLine.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileLocations.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class ProfileDocument;

// The orvane-profile command-line tool: shows and edits a profile through the same table,
// reader and writer as the window.
class ProfileTool
{
public:
    enum ExitStatus { Done = 0, Failed = 1, UsageFailed = 2 };

    ProfileTool(QIODevice& out, QIODevice& err) : m_out(out), m_err(err) {}

    // `arguments` starts with the program's own name.
    int run(const QStringList& arguments);

private:
    // One field of one achievement as an edit command changes it.
    struct Change
    {
        qint32 id;
        AchievementTable::Column column;
        std::optional<qint32> before;
        qint32 after;
    };

    int usage(const QString& text);
    int locate();
    // Looks through the save folders and passes on what the search had to leave out.
    ProfileLocations::Search searchProfiles();
    // Loads the texts; returns the name of the language chosen, empty when the pack lists none.
    QString chooseLanguage(const QString& requested);
    void show(const AchievementTable& table);
    void showJson(const AchievementTable& table, const QString& path, const QString& language);
    // The changes the command asks for; throws UsageError for an ID the table cannot take.
    std::vector<Change> plannedChanges(const CommandLine& commandLine, AchievementTable& table) const;
    int edit(const CommandLine& commandLine, ProfileDocument& document);
    void print(const QString& text);

    QIODevice& m_out;
    QIODevice& m_err;
};
