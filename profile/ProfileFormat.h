#pragma once

#include "profile/ProfileRecords.h"
#include "storage/FileWrite.h"

#include <QByteArrayView>

#include <array>
#include <vector>

// Where a save writes into a profile, worked out from the profile's own records: a counter
// block's current value and achieved flag, and every entry of the flag array, each a 32-bit
// field. Nothing else of a profile is ever written.
namespace ProfileFormat {

// The positions of the two fields a save writes into the counter block at `blockPos`: its
// current value, then its achieved flag. In 64 bits: a block near the top of the 32-bit range,
// which the debug grid can set, must not wrap round.
std::array<qint64, 2> counterFieldsAt(qint64 blockPos);

// The fields a save of a profile with these records writes, in file order.
std::vector<ByteRange> writtenRanges(const ProfileRecords& records);

// The same for a profile's bytes; nothing when they do not read as a whole profile.
WritableRanges writtenRanges(QByteArrayView content);

} // namespace ProfileFormat
