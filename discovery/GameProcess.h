#pragma once

#include "discovery/ProcessList.h"

#include <QList>
#include <QString>
#include <QStringView>

// Finds the game among the running processes. The game writes the profile back when it quits,
// so whatever a save changes while the game runs is overwritten by the game's own copy.
class GameProcess
{
public:
    // A running process that is the game, with what named it (command line, name or executable).
    struct Found
    {
        qint64 pid = 0;
        QString command;

        // "<pid>: <command>", as both programs name the process.
        QString description() const;
    };

    static QString executableName() { return QStringLiteral("MassEffect.exe"); }

    // Every game process in `list`.
    static QList<Found> running(const ProcessList& list);
    // Why `process` is the game; empty when it is not.
    static QString gameCommand(const RunningProcess& process);
    // Whether `gameCommand` needs the arguments of `process`, of which the name and executable
    // are known: those of a Wine loader, and the game's own.
    static bool needsArguments(const RunningProcess& process);

    // Whether the program of a command line is the game. Under Wine and Proton the command line
    // shows the Windows path ("Z:\...\MassEffect.exe"), sometimes quoted and followed by the
    // game's arguments; Windows compares file names ignoring case.
    static bool namesGame(QStringView program);
};
