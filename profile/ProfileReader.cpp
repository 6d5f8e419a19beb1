#include "profile/ProfileReader.h"

#include "profile/AchievementLimits.h"
#include "profile/LittleEndian.h"
#include "profile/ZStringReader.h"
#include "storage/LockedFile.h"
#include "storage/NativePath.h"
#include "storage/WholeFile.h"

#include <QBuffer>

#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// A position in the table's 32-bit columns; positions past 2 GiB do not fit.
std::optional<qint32> position(qint64 pos)
{
    if (pos > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(pos);
}

} // namespace

ProfileReader::ProfileReader(AchievementTable& table) : m_table(table) {}

Reported<LoadResult> ProfileReader::LoadFile(const QString& path, const std::function<void()>& postLoadRefresh)
{
    return load(
        [&] {
            LockedFile file;
            m_fingerprint = {};
            if (!file.open(path, LockedFile::Mode::Read, m_lockWaitMs))
                return file.failure() == LockedFile::Failure::InUse ? LoadResult::InUse : LoadResult::CannotOpen;
            // Never read whole, nor digested: a huge or sparse file at the profile's name costs nothing.
            if (file.openedStamp().size > WholeFile::MaxSize)
                return LoadResult::TooLarge;
            file.digestReads();
            const LoadResult result = readRecords(file, file.openedStamp().size);
            // Also a load that ended early: a save writes what it read.
            m_fingerprint.stamp = file.openedStamp();
            m_fingerprint.identity = file.identity();
            m_fingerprint.hasDigest = file.digestToEnd(m_fingerprint.digest);
            return result;
        },
        path, postLoadRefresh);
}

Reported<LoadResult> ProfileReader::LoadBytes(QByteArrayView content, const QString& name,
                                              const std::function<void()>& postLoadRefresh)
{
    return load(
        [&] {
            m_fingerprint = {};
            QByteArray bytes = QByteArray::fromRawData(content.data(), content.size());
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            return readRecords(device, content.size());
        },
        name, postLoadRefresh);
}

Reported<LoadResult> ProfileReader::load(const std::function<LoadResult()>& read, const QString& path,
                                         const std::function<void()>& postLoadRefresh)
{
    LoadResult result = LoadResult::Loaded;
    {
        NotificationBlocker blocker(m_table);
        const AchievementTable::Bookmark previous = m_table.isActive() ? m_table.bookmark() : 0;
        m_table.empty();
        result = read();
        // A load that ended early keeps what it read, but neither refreshes nor moves.
        if (result == LoadResult::Loaded || result == LoadResult::CannotOpen || result == LoadResult::InUse ||
            result == LoadResult::TooLarge) {
            if (postLoadRefresh)
                postLoadRefresh();
            if (previous)
                m_table.gotoBookmark(previous);
        }
    }

    switch (result) {
    case LoadResult::Loaded:
        return {result, {}};
    case LoadResult::CannotOpen:
        return {result, {Notice::withPath(u"CANT_READ_FILE"_s, NativePath::display(path))}};
    case LoadResult::InUse:
        return {result, {Notice::withPath(u"PROFILE_IN_USE"_s, NativePath::display(path))}};
    case LoadResult::NotAProfile:
        return {result, {Notice::withPath(u"NOT_A_PROFILE"_s, NativePath::display(path))}};
    case LoadResult::Damaged:
        return {result, {Notice::cantLoad()}};
    case LoadResult::TooLarge:
        return {result, {Notice::withPath(u"TOO_LARGE"_s, NativePath::display(path))}};
    }
    return {result, {Notice::cantLoad()}};
}

LoadResult ProfileReader::readBytes(AchievementTable& table, QByteArrayView content)
{
    return ProfileReader(table).LoadBytes(content, QString()).code;
}

LoadResult ProfileReader::readRecords(QIODevice& device, qint64 size)
{
    constexpr qsizetype ReadBufferSize = 64 * 1024;
    if (!m_readBuffer)
        m_readBuffer = std::make_unique_for_overwrite<char[]>(ReadBufferSize);
    ZStringReader reader(device, std::span<char>(m_readBuffer.get(), ReadBufferSize));
    reader.setExpectedEnd(size);
    QByteArrayView piece;

    // The counter records start at the first string that reads "PistolKills".
    if (!reader.findZString(anchorName()))
        return LoadResult::NotAProfile;

    // The row of the first counter record of each achievement number, for the flags below.
    std::array<int, AchievementLimits::Count> counterRow;
    counterRow.fill(-1);
    for (int counter = 0; counter < CounterCount; ++counter) {
        if (!reader.readZString(piece))
            return LoadResult::NotAProfile;
        // The view lasts only until the next read.
        QString name = QString::fromLatin1(piece);
        const std::optional<qint32> blockPos = position(reader.pos());
        std::array<char, BlockSize> block;
        if (!blockPos || !reader.readBytes(block.data(), BlockSize))
            return LoadResult::Damaged;
        // The block stores the achievement number plus one.
        const auto id = static_cast<qint32>(static_cast<quint32>(LittleEndian::readInt32(block, IdOffset)) - 1U);
        if (id >= 0 && id < AchievementLimits::Count && counterRow[static_cast<size_t>(id)] < 0)
            counterRow[static_cast<size_t>(id)] = m_table.recordCount();
        // Records are built in the call rather than in a local that is then moved: GCC writes a
        // std::optional as value and flag apart, and a copy right after reads both back as one
        // word, which stalls the processor (store forwarding) on every field.
        m_table.appendValues({.id = id,
                              .name = std::move(name),
                              .value = LittleEndian::readInt32(block, ValueOffset),
                              .requiredValue = LittleEndian::readInt32(block, RequiredValueOffset),
                              .isSet = LittleEndian::readInt32(block, IsSetOffset),
                              .cPos = blockPos,
                              .fPos = std::nullopt});
    }

    // The flag array overrides the achieved flags of the counter blocks.
    for (qint32 n = 0; n < AchievementLimits::Count; ++n) {
        const std::optional<qint32> flagPos = position(reader.pos());
        std::array<char, AchievementLimits::FieldSize> bytes{};
        if (!flagPos || !reader.readBytes(bytes.data(), AchievementLimits::FieldSize))
            return LoadResult::Damaged;
        const qint32 flag = LittleEndian::readInt32(bytes, 0);
        // The row locateId would find, without its search: the current record when it has this
        // number, otherwise the first counter record with it (records added for flags have lower ones).
        const int row = m_table.currentRecord().id == n ? m_table.currentRow() : counterRow[static_cast<size_t>(n)];
        if (row >= 0) {
            m_table.gotoRow(row);
            m_table.setField(AchievementTable::IsSet, flag);
            m_table.setField(AchievementTable::fPos, flagPos);
        } else {
            m_table.appendFields({.id = n,
                                  .name = std::nullopt,
                                  .value = std::nullopt,
                                  .requiredValue = std::nullopt,
                                  .isSet = flag,
                                  .cPos = std::nullopt,
                                  .fPos = flagPos});
        }
    }
    m_table.sortById();
    return LoadResult::Loaded;
}
