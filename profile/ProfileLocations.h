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

// One look through the candidate save folders; the queries answer from what it found.
class Search
{
public:
    explicit Search(const Environment& environment);

    // The candidate save folders, in order of preference.
    QStringList saveFolders() const;
    // The first candidate folder that holds a profile, with the profile's name; empty if none does.
    QString defaultProfile() const;
    // Where the Open dialog starts: the first candidate folder that exists; empty if none does.
    QString openDialogFolder() const;
    // Every profile in the candidate folders, the default first.
    QStringList profiles() const;

    // What the search passed over and why, one line each, for the programs to print.
    const QStringList& notes() const { return m_notes; }

private:
    QStringList m_notes;
    QStringList m_folders;
};

// One-off searches of the running system, or of `environment`.
QStringList saveFolders();
QStringList saveFolders(const Environment& environment);
QString defaultProfile();
QString defaultProfile(const Environment& environment);
QString openDialogFolder();
QString openDialogFolder(const Environment& environment);
QStringList profiles(const Environment& environment);

// A libraryfolders.vdf larger than this is no file Steam wrote; it is passed over unread.
constexpr qint64 MaxLibraryFoldersSize = 1024 * 1024;

// The library folders named by the "path" entries of a Steam libraryfolders.vdf text, in file
// order. A damaged text names none.
QStringList steamLibraryPaths(const QByteArray& vdf);

} // namespace ProfileLocations
