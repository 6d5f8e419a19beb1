#pragma once

#include "lang/Notice.h"

#include <QString>
#include <QStringList>

// The demo profile that comes with the program, for players who have no profile of their own
// yet. The shipped file may lie in a read-only folder (Program Files, /usr/share), and a save
// would leave its backup and journal beside it, so the window never opens it: it opens the
// player's own copy in the player's data folder, made once and kept with its edits.
class DemoProfile
{
public:
    // The download's places for this program, and the player's data folder.
    DemoProfile();
    DemoProfile(QStringList shippedFolders, QString copyFolder);

    // Where a download puts the demo profile: beside the program (a build folder, the Windows
    // zip and installer), and in <prefix>/share/orvane-profile-editor/demo for a program in
    // <prefix>/bin (the Debian package, the bundle).
    static QStringList shippedFolders(const QString& programFolder);
    // Where the player's copy goes: the program's folder in the player's local data.
    static QString playerFolder();

    // The first shipped demo profile in the folders; empty where there is none.
    QString shipped() const;
    QString copyPath() const;

    // The player's copy, made from the shipped demo where there is none yet. Empty, with what
    // went wrong in `notices`, when the copy cannot be made.
    QString playerCopy(Notices* notices) const;

private:
    QStringList m_shippedFolders;
    QString m_copyFolder;
};
