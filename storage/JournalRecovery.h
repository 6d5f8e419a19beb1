#pragma once

#include "storage/FileWrite.h"
#include "storage/LockedFile.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

// Finishes, on the next open, a patch that was cut short (the program killed, the power lost):
// with its journal complete, the patch's remaining writes are made; a journal cut short itself
// means no write had started and is removed; a journal that fits neither the file as it was nor
// as the patch leaves it is left alone. Temporary copies are removed either way. A journal is
// replayed only into a file that the caller's format knows, as it was before the patch, and only
// inside the ranges that format says a patch writes: a journal planted beside any other file, or
// one that writes anywhere else, is foreign and writes nothing.
namespace JournalRecovery {

enum class Outcome {
    Nothing,  // no journal, or one cut short before any write
    Finished, // the interrupted patch was completed
    Foreign,  // a journal that is not this file's is in the way
    Failed,   // the writes could not be made; the journal stays for the next open
    Pending,  // a patch was cut short, but the file cannot be written now (another program holds
              // it, a read-only mount): it is still half done, and no new patch may start
};

// What the file's format says of the bytes of a file: see WritableRanges.
using FormatCheck = std::function<WritableRanges(QByteArrayView content)>;

// For a file about to be opened, by any of its names (the journal lies beside the file the name
// resolves to, or in the state folder under its identity). Does nothing, and opens nothing,
// where no patch was cut short.
Outcome recoverOnOpen(const QString& name, const FormatCheck& format, int lockWaitMs = LockedFile::DefaultLockWaitMs);
// The same on a file already opened for writing and locked, by its resolved path.
Outcome recover(LockedFile& file, const QString& path, const FormatCheck& format);
// For a file that cannot be opened for writing: Pending where a journal of it asks for writes
// still to be made, Nothing where there is none or the file already holds what it asks for.
// `file` is the file opened for reading, or closed where even that failed.
Outcome assessUnwritable(LockedFile& file, const QString& path, const FormatCheck& format);

// All bytes of the open file from its start; false when a read fails.
bool readWhole(LockedFile& file, QByteArray& content);

} // namespace JournalRecovery
