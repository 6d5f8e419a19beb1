#pragma once

#include "profile/ProfileMessages.h"
#include "storage/JournalRecovery.h"

#include <QString>

// The profile's side of finishing a save that was cut short: which journals belong to a profile
// (those that write only where a save of it writes) and what the user is told of each outcome.
namespace ProfileRecovery {

// Knows a file as a profile when it loads whole; its written ranges are then those of a save.
JournalRecovery::FormatCheck formatCheck();

// Finishes a save of `profile` cut short, before it is opened, and tells the user what came of it.
JournalRecovery::Outcome recoverOnOpen(const QString& profile, ProfileMessages& messages,
                                       int lockWaitMs = LockedFile::DefaultLockWaitMs);

// Tells the user what a recovery of `profile` came to; nothing where there was nothing to do.
void report(JournalRecovery::Outcome outcome, const QString& profile, ProfileMessages& messages);

} // namespace ProfileRecovery
