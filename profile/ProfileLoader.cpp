#include "profile/ProfileLoader.h"

#include "profile/AchievementLimits.h"
#include "storage/NativePath.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the user is told of a load of the profile at `path` that ended so; nothing when it loaded.
Notices noticesOf(LoadResult result, const QString& path)
{
    switch (result) {
    case LoadResult::Loaded:
        return {};
    case LoadResult::CannotOpen:
        return {Notice::withPath(u"CANT_READ_FILE"_s, NativePath::display(path))};
    case LoadResult::InUse:
        return {Notice::withPath(u"PROFILE_IN_USE"_s, NativePath::display(path))};
    case LoadResult::NotAProfile:
        return {Notice::withPath(u"NOT_A_PROFILE"_s, NativePath::display(path))};
    case LoadResult::Damaged:
        return {Notice::cantLoad()};
    case LoadResult::TooLarge:
        return {Notice::withPath(u"TOO_LARGE"_s, NativePath::display(path))};
    }
    return {Notice::cantLoad()};
}

// Appends the records of a load, counter records first, as they came; a load that ended early
// keeps what it read, unsorted, with the last record it touched current. The names move into
// the table.
void appendRecords(AchievementTable& table, ProfileRecords& records)
{
    // The row of the first counter record of each achievement number, for the flags below.
    std::array<int, AchievementLimits::Count> counterRow;
    counterRow.fill(-1);
    for (CounterRecord& counter : records.counters) {
        if (counter.id >= 0 && counter.id < AchievementLimits::Count && counterRow[size_t(counter.id)] < 0)
            counterRow[size_t(counter.id)] = table.recordCount();
        // Records are built in the call rather than in a local that is then moved: GCC writes a
        // std::optional as value and flag apart, and a copy right after reads both back as one
        // word, which stalls the processor (store forwarding) on every field.
        table.appendValues({.id = counter.id,
                            .name = std::move(counter.name),
                            .value = counter.value,
                            .requiredValue = counter.requiredValue,
                            .isSet = counter.isSet,
                            .cPos = counter.blockPos,
                            .fPos = std::nullopt});
    }

    // The flag array overrides the achieved flags of the counter blocks.
    for (qint32 n = 0; n < qint32(records.flags.size()); ++n) {
        const FlagRecord& flag = records.flags[size_t(n)];
        // The row a find by ID would reach, without its search: the current record when it has
        // this number, otherwise the first counter record with it (records added for flags have
        // lower ones).
        const int row = table.currentRecord().id == n ? table.currentRow() : counterRow[size_t(n)];
        if (row >= 0) {
            table.gotoRow(row);
            table.setField(AchievementTable::IsSet, flag.value);
            table.setField(AchievementTable::fPos, flag.pos);
        } else {
            table.appendFields({.id = n,
                                .name = std::nullopt,
                                .value = std::nullopt,
                                .requiredValue = std::nullopt,
                                .isSet = flag.value,
                                .cPos = std::nullopt,
                                .fPos = flag.pos});
        }
    }
}

} // namespace

Reported<LoadResult> ProfileLoader::LoadFile(const QString& path, const std::function<void()>& postLoadRefresh)
{
    return load(m_reader.readFile(path), path, postLoadRefresh);
}

Reported<LoadResult> ProfileLoader::LoadBytes(QByteArrayView content, const QString& name,
                                              const std::function<void()>& postLoadRefresh)
{
    return load(m_reader.readBytes(content), name, postLoadRefresh);
}

Reported<LoadResult> ProfileLoader::load(ProfileRead read, const QString& path,
                                         const std::function<void()>& postLoadRefresh)
{
    m_fingerprint = read.fingerprint;
    const LoadResult result = read.result;
    {
        NotificationBlocker blocker(m_table);
        const AchievementTable::Bookmark previous = m_table.isActive() ? m_table.bookmark() : 0;
        m_table.empty();
        appendRecords(m_table, read.records);
        if (result == LoadResult::Loaded)
            m_table.sortById();
        // A load that ended early keeps what it read, but neither refreshes nor moves.
        if (result == LoadResult::Loaded || result == LoadResult::CannotOpen || result == LoadResult::InUse ||
            result == LoadResult::TooLarge) {
            if (postLoadRefresh)
                postLoadRefresh();
            if (previous)
                m_table.gotoBookmark(previous);
        }
    }
    return {result, noticesOf(result, path)};
}
