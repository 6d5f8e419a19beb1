/*
 * Judges from the text of a profile's path which kind of place holds it, and puts that place into
 * words for the user.
 */
#include "profile/FoundProfile.h"

#include "lang/LangStrings.h"
#include "profile/NativePath.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SteamAppId = u"17460"_s;

} // namespace

QString FoundProfile::label() const
{
    switch (place) {
    case Place::Documents:
        return GetString(u"FOUND_DOCUMENTS");
    case Place::SteamPrefix:
        return GetString(u"FOUND_STEAM").arg(NativePath::display(where), SteamAppId);
    case Place::WinePrefix:
        return GetString(u"FOUND_WINE").arg(NativePath::display(where));
    }
    return {};
}

FoundProfile FoundProfile::at(const QString& path)
{
    FoundProfile found{path, Place::Documents, {}};
    const QString plain = QDir::fromNativeSeparators(path);
    // The last match counts, so that a library or prefix whose own path has such a part is named whole.
    const qsizetype prefix = plain.lastIndexOf(u"/drive_c/users/"_s);
    // Without such a part the place stays Documents and where stays empty.
    if (prefix < 0)
        return found;
    const QString steamPrefix = u"/steamapps/compatdata/"_s + SteamAppId + u"/pfx"_s;
    // For /games/steamapps/compatdata/17460/pfx/drive_c/users/x the part before /drive_c ends with
    // the Steam prefix, so where becomes /games; under another ID the whole part up to /drive_c is
    // named as a Wine prefix.
    if (plain.left(prefix).endsWith(steamPrefix)) {
        found.place = Place::SteamPrefix;
        found.where = QDir::toNativeSeparators(plain.left(prefix - steamPrefix.size()));
    } else {
        found.place = Place::WinePrefix;
        found.where = QDir::toNativeSeparators(plain.left(prefix));
    }
    return found;
}
