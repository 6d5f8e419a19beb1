#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// A counter record as the profile holds it: its name and the four integers of its 176-byte block
// the program uses, with the position of the block in the file.
struct CounterRecord
{
    QString name;
    // The block stores the achievement number plus one; this is the number.
    qint32 id = 0;
    qint32 value = 0;
    qint32 requiredValue = 0;
    // The block's own achieved flag; the flag array overrides it.
    qint32 isSet = 0;
    qint32 blockPos = 0;
};

// One entry of the flag array and its position in the file.
struct FlagRecord
{
    qint32 value = 0;
    qint32 pos = 0;
};

// What a read found in a profile, in file order: the counter records, then the flag array, whose
// entry n is the achieved flag of achievement n. A read that ended early holds what came before.
struct ProfileRecords
{
    std::vector<CounterRecord> counters;
    std::vector<FlagRecord> flags;
};
