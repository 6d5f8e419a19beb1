#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where players keep their profile: the game's save folder under the documents folder, and on
// Linux the same folder inside Proton and Wine prefixes.
namespace ProfileLocations {

inline QString profileFileName()
{
    return QStringLiteral("Profile.MassEffectProfile");
}

// What the search depends on. current() reads it from the running system; tests build their own
// around a fake home folder.
struct Environment
{
    enum class Platform { Windows, Linux, Other };

    QString home;
    // The user's documents folder; empty when the system names none.
    QString documents;
    // $WINEPREFIX; empty when unset, which means "<home>/.wine".
    QString winePrefix;
    // The user's name, which Wine uses for the folder under drive_c/users.
    QString userName;
    Platform platform = Platform::Other;

    static Environment current();
};

// The candidate save folders, in order of preference.
QStringList saveFolders();
QStringList saveFolders(const Environment& environment);

// The first candidate folder that holds a profile, with the profile's name; empty if none does.
QString defaultProfile();
QString defaultProfile(const Environment& environment);

// Where the Open dialog starts: the first candidate folder that exists; empty if none does.
QString openDialogFolder();
QString openDialogFolder(const Environment& environment);

// Every profile in the candidate folders, the default first.
QStringList profiles(const Environment& environment);

// The library folders named by the "path" entries of a Steam libraryfolders.vdf text, in file
// order. A damaged text names none.
QStringList steamLibraryPaths(const QByteArray& vdf);

} // namespace ProfileLocations
