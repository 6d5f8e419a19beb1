#pragma once

#include "profile/AchievementTable.h"
#include "storage/FileWrite.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// Which bytes a save of the table writes into its profile: each record's counter value and
// achieved flag into its counter block, and its achieved flag into the flag array, as
// little-endian 32-bit integers at the positions the load found. Nothing else of the profile is
// ever written. Records are read by index: working out a save moves no current record.
namespace ProfileWriter {

// The writes of a save, record by record in the table's order.
std::vector<FileWrite> writesOf(const AchievementTable& table);

// The row of the record that makes the write at `index` of writesOf.
int rowOfWrite(const AchievementTable& table, qsizetype index);

// The first row whose counter block or flag the debug grid put before the start of the file;
// -1 when there is none.
int rowBeforeTheStart(const AchievementTable& table);

// Where a save of the table writes: one 32-bit field at each write's position.
std::vector<ByteRange> writtenRanges(const AchievementTable& table);

// The writes of a save of `table` that `content` does not hold, one line each ("achievement 8:
// 150 expected at 1234, found 13"); empty when the profile holds every value a save writes.
QStringList unwritten(const AchievementTable& table, const QByteArray& content);

} // namespace ProfileWriter
