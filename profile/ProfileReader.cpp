#include "profile/ProfileReader.h"

#include "profile/AchievementLimits.h"
#include "profile/LittleEndian.h"
#include "profile/LockedFile.h"
#include "profile/ZStringReader.h"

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

ProfileReader::ProfileReader(AchievementTable& table, ProfileMessages& messages) : m_table(table), m_messages(messages)
{
}

LoadResult ProfileReader::LoadFile(const QString& path, const std::function<void()>& postLoadRefresh)
{
    LoadResult result = LoadResult::Loaded;
    {
        NotificationBlocker blocker(m_table);
        const AchievementTable::Bookmark previous = m_table.isActive() ? m_table.bookmark() : 0;
        m_table.empty();

        LockedFile file;
        m_fingerprint = {};
        if (file.open(path, LockedFile::Mode::Read)) {
            file.digestReads();
            result = readRecords(file, file.openedStamp().size);
            // Also a load that ended early: a save writes what it read.
            m_fingerprint.stamp = file.openedStamp();
            m_fingerprint.identity = file.identity();
            m_fingerprint.hasDigest = file.digestToEnd(m_fingerprint.digest);
        } else {
            result = file.failure() == LockedFile::Failure::InUse ? LoadResult::InUse : LoadResult::CannotOpen;
        }
        // A load that ended early keeps what it read, but neither refreshes nor moves.
        if (result == LoadResult::Loaded || result == LoadResult::CannotOpen || result == LoadResult::InUse) {
            if (postLoadRefresh)
                postLoadRefresh();
            if (previous)
                m_table.gotoBookmark(previous);
        }
    }

    // Messages come once the file is closed and the views are back in step.
    switch (result) {
    case LoadResult::Loaded:
        break;
    case LoadResult::CannotOpen:
        m_messages.showMessage(ProfileMessages::withPath(u"CANT_READ_FILE"_s, path));
        break;
    case LoadResult::InUse:
        m_messages.showMessage(ProfileMessages::withPath(u"PROFILE_IN_USE"_s, path));
        break;
    case LoadResult::NotAProfile:
        m_messages.showMessage(ProfileMessages::withPath(u"NOT_A_PROFILE"_s, path));
        break;
    case LoadResult::Damaged:
        m_messages.showError(ProfileMessages::cantLoadText());
        break;
    }
    return result;
}

LoadResult ProfileReader::readRecords(QIODevice& device, qint64 size)
{
    ZStringReader reader(device);
    reader.setExpectedEnd(size);
    QByteArrayView piece;

    // The counter records start at the first string that reads "PistolKills".
    if (!reader.findZString(anchorName()))
        return LoadResult::NotAProfile;

    for (CounterRecord& counter : m_counters) {
        if (!reader.readZString(piece))
            return LoadResult::NotAProfile;
        // Takes the storage of the previous load's name when there is room.
        counter.name.resize(piece.size());
        std::memcpy(counter.name.data(), piece.data(), static_cast<size_t>(piece.size()));
        const std::optional<qint32> blockPos = position(reader.pos());
        if (!blockPos || !reader.readBytes(counter.block.data(), BlockSize))
            return LoadResult::Damaged;
        const std::span<const char> block(counter.block);
        AchievementRecord record;
        // The block stores the achievement number plus one.
        record.id = static_cast<qint32>(static_cast<quint32>(LittleEndian::readInt32(block, IdOffset)) - 1U);
        record.name = QString::fromLatin1(counter.name);
        record.value = LittleEndian::readInt32(block, ValueOffset);
        record.requiredValue = LittleEndian::readInt32(block, RequiredValueOffset);
        record.isSet = LittleEndian::readInt32(block, IsSetOffset);
        record.cPos = blockPos;
        m_table.appendValues(std::move(record));
    }

    // The flag array overrides the achieved flags of the counter blocks.
    for (qint32 n = 0; n < AchievementLimits::Count; ++n) {
        const std::optional<qint32> flagPos = position(reader.pos());
        std::array<char, AchievementLimits::FieldSize> bytes{};
        if (!flagPos || !reader.readBytes(bytes.data(), AchievementLimits::FieldSize))
            return LoadResult::Damaged;
        const qint32 flag = LittleEndian::readInt32(bytes, 0);
        if (m_table.locateId(n)) {
            m_table.setField(AchievementTable::IsSet, flag);
            m_table.setField(AchievementTable::fPos, flagPos);
        } else {
            AchievementRecord record;
            record.id = n;
            record.isSet = flag;
            record.fPos = flagPos;
            m_table.appendFields(std::move(record));
        }
    }
    m_table.sortById();
    return LoadResult::Loaded;
}
