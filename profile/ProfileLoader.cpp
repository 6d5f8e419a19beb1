#include "profile/ProfileLoader.h"

#include "profile/AchievementLimits.h"
#include "storage/NativePath.h"

#include <QVarLengthArray>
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
    const int counterCount = int(records.counters.size());
    // The row of the first counter record of each achievement number, for the flags below.
    std::array<int, AchievementLimits::Count> counterRow;
    counterRow.fill(-1);
    for (int row = 0; row < counterCount; ++row) {
        const qint32 id = records.counters[size_t(row)].id;
        if (id >= 0 && id < AchievementLimits::Count && counterRow[size_t(id)] < 0)
            counterRow[size_t(id)] = row;
    }

    // The flag array overrides the achieved flags of the counter blocks. Each flag goes to the row
    // a find by ID would reach: the record last touched when it has this number, otherwise the
    // first counter record with it (records added for flags have lower ones). Flags that reach a
    // counter record are put into it before it is added, so that no row is changed once added.
    // On the stack for a load's few dozen records: every load runs this.
    QVarLengthArray<qint32, 64> flagOfCounter(counterCount, -1);
    QVarLengthArray<qint32, 64> flagOnly;
    int touched = counterCount - 1;
    std::optional<qint32> touchedId;
    if (touched >= 0)
        touchedId = records.counters[size_t(touched)].id;
    for (qint32 n = 0; n < qint32(records.flags.size()); ++n) {
        const int row = touchedId == n ? touched : counterRow[size_t(n)];
        if (row >= 0) {
            flagOfCounter[row] = n;
            touched = row;
        } else {
            flagOnly.push_back(n);
            touched = counterCount + int(flagOnly.size() - 1);
        }
        touchedId = n;
    }

    for (int row = 0; row < counterCount; ++row) {
        CounterRecord& counter = records.counters[size_t(row)];
        const FlagRecord* flag = flagOfCounter[row] < 0 ? nullptr : &records.flags[size_t(flagOfCounter[row])];
        // Records are built in the call rather than in a local that is then moved: GCC writes a
        // std::optional as value and flag apart, and a copy right after reads both back as one
        // word, which stalls the processor (store forwarding) on every field.
        table.appendValues({.id = counter.id,
                            .name = std::move(counter.name),
                            .value = counter.value,
                            .requiredValue = counter.requiredValue,
                            .isSet = flag ? flag->value : counter.isSet,
                            .cPos = counter.blockPos,
                            .fPos = flag ? std::optional<qint32>(flag->pos) : std::nullopt});
    }
    // Complete when added, like the counter records: nothing watches the moves of a load, which
    // runs with the table's notifications held back.
    for (const qint32 n : flagOnly) {
        const FlagRecord& flag = records.flags[size_t(n)];
        table.appendValues({.id = n,
                            .name = std::nullopt,
                            .value = std::nullopt,
                            .requiredValue = std::nullopt,
                            .isSet = flag.value,
                            .cPos = std::nullopt,
                            .fPos = flag.pos});
    }
    if (touched >= 0 && touched != table.currentRow())
        table.gotoRow(touched);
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
