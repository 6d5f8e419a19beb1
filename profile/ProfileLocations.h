#pragma once

#include <QString>
#include <QStringList>

// Where players keep their profile: the game's save folder under the documents folder, and on
// Linux the same folder inside Proton and Wine prefixes.
namespace ProfileLocations {

inline QString profileFileName() { return QStringLiteral("Profile.MassEffectProfile"); }

// The candidate save folders, in order of preference.
QStringList saveFolders();

// The first candidate folder that holds a profile, with the profile's name; empty if none does.
QString defaultProfile();

// Where the Open dialog starts: the first candidate folder that exists; empty if none does.
QString openDialogFolder();

} // namespace ProfileLocations
