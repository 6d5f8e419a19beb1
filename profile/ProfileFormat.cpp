#include "profile/ProfileFormat.h"

#include "profile/AchievementLimits.h"
#include "profile/ProfileReader.h"

namespace ProfileFormat {

std::array<qint64, 2> counterFieldsAt(qint64 blockPos)
{
    return {blockPos + ProfileReader::ValueOffset, blockPos + ProfileReader::IsSetOffset};
}

std::vector<ByteRange> writtenRanges(const ProfileRecords& records)
{
    std::vector<ByteRange> ranges;
    ranges.reserve(records.counters.size() * 2 + records.flags.size());
    for (const CounterRecord& counter : records.counters) {
        for (const qint64 field : counterFieldsAt(counter.blockPos))
            ranges.push_back({field, AchievementLimits::FieldSize});
    }
    for (const FlagRecord& flag : records.flags)
        ranges.push_back({flag.pos, AchievementLimits::FieldSize});
    return ranges;
}

WritableRanges writtenRanges(QByteArrayView content)
{
    const ProfileRead read = ProfileReader().readBytes(content);
    if (read.result != LoadResult::Loaded)
        return std::nullopt;
    return writtenRanges(read.records);
}

} // namespace ProfileFormat
