#pragma once

#include <QString>

// A place the search for profiles looked at, and what it found there: so that a player can tell
// whether Steam, its libraries, Flatpak's Steam and Wine were looked at at all.
struct SearchedPlace
{
    enum class Kind {
        // A save folder, where a profile may lie.
        SaveFolder,
        // A Steam installation: the native one, under either of its names, or Flatpak's.
        Steam,
        FlatpakSteam,
        // A library a Steam installation lists, the installation's own among them.
        SteamLibrary,
        // Libraries without the game's prefix past the ones named, counted in `count`.
        MoreLibraries,
        WinePrefix,
    };
    enum class Finding {
        Missing,
        Present,
        // A save folder that holds a profile; one that holds none is Present.
        Profile,
        // A library that holds the game's Proton prefix; one that holds none is Present.
        GamePrefix,
        // An installation or library reached before under another name, `sameAs`.
        SameAs,
    };

    Kind kind = Kind::SaveFolder;
    Finding finding = Finding::Missing;
    QString path;
    QString sameAs;
    qsizetype count = 0;
    // Below which place it lies: 0 for the documents folder, a Steam installation and a Wine
    // prefix, 1 for a library and a Wine prefix's save folders, 2 for a Proton prefix's.
    int depth = 0;

    // One line for the player, in the chosen language, without indentation.
    QString text() const;

    bool operator==(const SearchedPlace&) const = default;
};
