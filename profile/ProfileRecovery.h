#pragma once

#include "profile/LockedFile.h"
#include "profile/ProfileMessages.h"

#include <QString>

// Finishes, on the next open, a save that was cut short (the program killed, the power lost):
// with its journal complete, the save's remaining writes are made; a journal cut short itself
// means no write had started and is removed; a journal that fits neither the profile as it was
// nor as the save leaves it is left alone and reported. Temporary copies are removed either way.
namespace ProfileRecovery {

enum class Outcome {
    Nothing,  // no journal, or one cut short before any write
    Finished, // the interrupted save was completed; the user was told
    Foreign,  // a journal that is not this profile's is in the way; the user was told
    Failed,   // the writes could not be made; the journal stays for the next open
};

// For a profile about to be opened. Does nothing, and opens nothing, where no save was cut short.
Outcome recoverOnOpen(const QString& profile, ProfileMessages& messages);
// The same on a profile already opened for writing and locked.
Outcome recover(LockedFile& file, const QString& profile, ProfileMessages& messages);

// All bytes of the open file from its start; false when a read fails.
bool readWhole(LockedFile& file, QByteArray& content);

} // namespace ProfileRecovery
