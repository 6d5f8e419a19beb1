#pragma once

#include "discovery/FoundProfile.h"
#include "discovery/SearchedPlace.h"
#include "lang/Notice.h"

#include <QList>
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
    // What the look cost: a libraryfolders.vdf may name thousands of libraries, or be a file of
    // any size, and the search must stay within a look at the disk per library and a bounded read.
    struct Work
    {
        // Folders looked up on the disk.
        qsizetype folderLooks = 0;
        // Bytes read from Steam's library lists.
        qint64 bytesRead = 0;
    };

    explicit Search(const Environment& environment);

    // The candidate save folders, in order of preference.
    QStringList saveFolders() const;
    // The first candidate folder that holds a profile, with the profile's name; empty if none does.
    QString defaultProfile() const;
    // Where the Open dialog starts: the first candidate folder that exists; empty if none does.
    QString openDialogFolder() const;
    // Every place looked at, in the order looked: each Steam installation with its libraries and
    // whether each holds the game's prefix, each Wine prefix, and each save folder with whether a
    // profile lies there now.
    QList<SearchedPlace> places() const;
    // Every profile in the candidate folders with the place it lies in, the default first; a file
    // reached through several folders once.
    QList<FoundProfile> profiles() const;

    // What the search passed over and why, for the programs to tell.
    const Notices& notes() const { return m_notes; }
    const Work& work() const { return m_work; }

    // A save folder and the place it lies in; the place's path is left empty.
    struct Candidate
    {
        QString folder;
        FoundProfile place;
    };

private:
    Notices m_notes;
    QList<Candidate> m_folders;
    QList<SearchedPlace> m_places;
    Work m_work;
};

} // namespace ProfileLocations
