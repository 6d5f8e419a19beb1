#include "discovery/FoundProfile.h"

#include "discovery/GameFolders.h"
#include "storage/NativePath.h"

using namespace Qt::Literals::StringLiterals;

QString FoundProfile::label() const
{
    switch (place) {
    case Place::Documents:
        return u"Documents"_s;
    case Place::SteamPrefix:
        return u"Steam library %1, Proton prefix %2"_s.arg(NativePath::display(where), GameFolders::steamAppId());
    case Place::WinePrefix:
        return u"Wine prefix %1"_s.arg(NativePath::display(where));
    }
    return {};
}
