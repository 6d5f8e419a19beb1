#pragma once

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
    };

    static QString executableName() { return QStringLiteral("MassEffect.exe"); }

    // Every game process running now. Empty also when the process list cannot be read.
    static QList<Found> running();
#ifndef Q_OS_WIN
    // The same over a /proc-style folder: "<pid>/cmdline", "<pid>/comm" and "<pid>/exe".
    static QList<Found> runningIn(const QString& procRoot);
#endif

    // Whether the program of a command line is the game. Under Wine and Proton the command line
    // shows the Windows path ("Z:\...\MassEffect.exe"), sometimes quoted and followed by the
    // game's arguments; Windows compares file names ignoring case.
    static bool namesGame(QStringView program);
};
