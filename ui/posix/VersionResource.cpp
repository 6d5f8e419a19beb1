#include "ui/VersionResource.h"

#include "BuildInfo.h"

// Elsewhere the program file has no version resource; the build's own figures stand in for it.
VersionResource VersionResource::ofProgram()
{
    VersionResource result;
    result.found = true;
    result.copyright = QString::fromUtf8(ORVANE_COPYRIGHT);
    result.version = {ORVANE_VERSION_MAJOR, ORVANE_VERSION_MINOR, ORVANE_VERSION_PATCH, ORVANE_VERSION_TWEAK};
    result.hasVersion = true;
    return result;
}
