#include "discovery/SearchedPlace.h"

#include "discovery/GameFolders.h"
#include "lang/LangStrings.h"
#include "storage/NativePath.h"

using namespace Qt::Literals::StringLiterals;

QString SearchedPlace::text() const
{
    const QString shown = NativePath::display(path);
    switch (kind) {
    case Kind::SaveFolder:
        if (finding == Finding::Profile)
            return GetString(u"PLACE_PROFILE").arg(shown);
        return GetString(finding == Finding::Missing ? u"PLACE_NO_FOLDER" : u"PLACE_NO_PROFILE").arg(shown);
    case Kind::MoreLibraries:
        return GetString(u"PLACE_MORE_LIBRARIES").arg(count).arg(GameFolders::steamAppId());
    case Kind::Steam:
    case Kind::FlatpakSteam:
    case Kind::SteamLibrary:
    case Kind::WinePrefix:
        break;
    }
    const char16_t* name = kind == Kind::Steam          ? u"PLACE_STEAM"
                           : kind == Kind::FlatpakSteam ? u"PLACE_FLATPAK"
                           : kind == Kind::SteamLibrary ? u"PLACE_LIBRARY"
                                                        : u"PLACE_WINE";
    const QString named = GetString(name).arg(shown);
    switch (finding) {
    case Finding::Missing:
        return GetString(u"PLACE_MISSING").arg(named);
    case Finding::SameAs:
        return GetString(u"PLACE_SAME").arg(named, NativePath::display(sameAs));
    case Finding::GamePrefix:
        return GetString(u"PLACE_PREFIX").arg(named, GameFolders::steamAppId());
    case Finding::Present:
    case Finding::Profile:
        break;
    }
    return kind == Kind::SteamLibrary ? GetString(u"PLACE_NO_PREFIX").arg(named, GameFolders::steamAppId())
                                      : GetString(u"PLACE_FOUND").arg(named);
}
