#pragma once

#include <QString>

// A profile the search found, with the place it was found in: the documents folder, the game's
// Proton prefix in a Steam library, or a Wine prefix.
struct FoundProfile
{
    enum class Place { Documents, SteamPrefix, WinePrefix };

    QString path;
    Place place = Place::Documents;
    // The Steam library that holds the prefix, or the Wine prefix; empty for the documents folder.
    QString where;

    // "Documents", "Steam library <library>, Proton prefix 17460" or "Wine prefix <prefix>".
    QString label() const;

    bool operator==(const FoundProfile&) const = default;
};
