/*
 * Builds the text that tells the user where a profile was found, putting the folder and, for
 * Steam, the app id into the looked-up string.
 */
#include "discovery/FoundProfile.h"

#include "discovery/GameFolders.h"
#include "lang/LangStrings.h"
#include "storage/NativePath.h"

using namespace Qt::Literals::StringLiterals;

QString FoundProfile::label() const
{
    switch (place) {
    case Place::Documents:
        return GetString(u"FOUND_DOCUMENTS");
    case Place::SteamPrefix:
        return GetString(u"FOUND_STEAM").arg(NativePath::display(where), GameFolders::steamAppId());
    case Place::WinePrefix:
        return GetString(u"FOUND_WINE").arg(NativePath::display(where));
    }
    return {};
}
