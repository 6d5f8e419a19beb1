#pragma once

#include "storage/FileIdentity.h"
#include "storage/FileStamp.h"

// What a load saw of a file, for a patch to check that it writes into the same file with the
// same bytes: the stamp (a cheap first look), which file it was, and a digest of all its bytes.
struct FileFingerprint
{
    FileStamp stamp;
    FileIdentity identity;
    quint64 digest = 0;
    bool hasDigest = false;

    bool isValid() const { return stamp.isValid(); }
};
