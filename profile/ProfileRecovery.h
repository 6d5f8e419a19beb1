#pragma once

#include "lang/Notice.h"
#include "storage/JournalRecovery.h"

#include <QString>

// The profile's side of finishing a save that was cut short: which journals belong to a profile
// (those that write only where a save of it writes) and what the user is told of each outcome.
namespace ProfileRecovery {

// Knows a file as a profile when it loads whole; its written ranges are then those of a save.
JournalRecovery::FormatCheck formatCheck();

// Finishes a save of `profile` cut short, before it is opened; what the user is to be told of it.
Notices recoverOnOpen(const QString& profile, int lockWaitMs = LockedFile::DefaultLockWaitMs);

// What the user is told of a recovery of `profile`; nothing where there was nothing to do.
Notices noticesOf(JournalRecovery::Outcome outcome, const QString& profile);

} // namespace ProfileRecovery
