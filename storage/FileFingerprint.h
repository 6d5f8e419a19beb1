#pragma once

#include "profile/FileIdentity.h"
#include "profile/FileStamp.h"

// What a load saw of a profile, for a save to check that it writes into the same file with the
// same bytes: the stamp (a cheap first look), which file it was, and a digest of all its bytes.
struct ProfileFingerprint
{
    FileStamp stamp;
    FileIdentity identity;
    quint64 digest = 0;
    bool hasDigest = false;

    bool isValid() const { return stamp.isValid(); }
};
