#include "profile/ProfileReader.h"

#include "profile/AchievementLimits.h"
#include "profile/LittleEndian.h"
#include "profile/ZStringReader.h"
#include "storage/LockedFile.h"
#include "storage/WholeFile.h"

#include <QBuffer>

#include <array>
#include <limits>
#include <optional>

namespace {

// A position in the table's 32-bit columns; positions past 2 GiB do not fit.
std::optional<qint32> position(qint64 pos)
{
    if (pos > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(pos);
}

} // namespace

ProfileRead ProfileReader::readFile(const QString& path)
{
    ProfileRead read;
    LockedFile file;
    if (!file.open(path, LockedFile::Mode::Read, m_lockWaitMs)) {
        read.result = file.failure() == LockedFile::Failure::InUse ? LoadResult::InUse : LoadResult::CannotOpen;
        return read;
    }
    // Never read whole, nor digested: a huge or sparse file at the profile's name costs nothing.
    if (file.openedStamp().size > WholeFile::MaxSize) {
        read.result = LoadResult::TooLarge;
        return read;
    }
    file.digestReads();
    read.result = readRecords(file, file.openedStamp().size, read.records);
    // Also a read that ended early: a save writes what it read.
    read.fingerprint.stamp = file.openedStamp();
    read.fingerprint.identity = file.identity();
    read.fingerprint.hasDigest = file.digestToEnd(read.fingerprint.digest);
    return read;
}

ProfileRead ProfileReader::readBytes(QByteArrayView content)
{
    ProfileRead read;
    QByteArray bytes = QByteArray::fromRawData(content.data(), content.size());
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    read.result = readRecords(device, content.size(), read.records);
    return read;
}

LoadResult ProfileReader::readRecords(QIODevice& device, qint64 size, ProfileRecords& records)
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

    records.counters.reserve(CounterCount);
    for (int counter = 0; counter < CounterCount; ++counter) {
        if (!reader.readZString(piece))
            return LoadResult::NotAProfile;
        // The view lasts only until the next read.
        QString name = QString::fromLatin1(piece);
        const std::optional<qint32> blockPos = position(reader.pos());
        std::array<char, BlockSize> block;
        if (!blockPos || !reader.readBytes(block.data(), BlockSize))
            return LoadResult::Damaged;
        records.counters.push_back(
            {.name = std::move(name),
             .id = static_cast<qint32>(static_cast<quint32>(LittleEndian::readInt32(block, IdOffset)) - 1U),
             .value = LittleEndian::readInt32(block, ValueOffset),
             .requiredValue = LittleEndian::readInt32(block, RequiredValueOffset),
             .isSet = LittleEndian::readInt32(block, IsSetOffset),
             .blockPos = *blockPos});
    }

    records.flags.reserve(AchievementLimits::Count);
    for (int n = 0; n < AchievementLimits::Count; ++n) {
        const std::optional<qint32> flagPos = position(reader.pos());
        std::array<char, AchievementLimits::FieldSize> bytes{};
        if (!flagPos || !reader.readBytes(bytes.data(), AchievementLimits::FieldSize))
            return LoadResult::Damaged;
        records.flags.push_back({LittleEndian::readInt32(bytes, 0), *flagPos});
    }
    return LoadResult::Loaded;
}
