#include "support/ProfileBuilder.h"

#include "profile/ProfileReader.h"

#include <QtEndian>

namespace {

constexpr int BlockSize = ProfileReader::BlockSize;

QByteArray block(const ProfileBuilder::Counter& counter, int index)
{
    // Opaque bytes carry a pattern, so that a write to the wrong place shows.
    QByteArray bytes(BlockSize, Qt::Uninitialized);
    for (int i = 0; i < BlockSize; ++i)
        bytes[i] = static_cast<char>(0x40 + ((i * 7 + index) % 60));
    ProfileBuilder::patchInt32(bytes, ProfileReader::ValueOffset, counter.value);
    ProfileBuilder::patchInt32(bytes, ProfileReader::RequiredValueOffset, counter.requiredValue);
    ProfileBuilder::patchInt32(bytes, ProfileReader::IdOffset, counter.id + 1);
    ProfileBuilder::patchInt32(bytes, ProfileReader::IsSetOffset, counter.blockIsSet);
    return bytes;
}

} // namespace

ProfileBuilder ProfileBuilder::typical()
{
    static const std::array<std::pair<const char*, qint32>, 21> names{{
        {"PistolKills", 8},       {"ShotgunKills", 9},        {"AssaultRifleKills", 10},
        {"SniperRifleKills", 11}, {"LiftUses", 12},           {"ThrowUses", 13},
        {"WarpUses", 14},         {"SingularityUses", 15},    {"BarrierUses", 16},
        {"StasisUses", 17},       {"DampingUses", 18},        {"HackingUses", 19},
        {"OverloadUses", 20},     {"SabotageUses", 21},       {"FirstAidUses", 22},
        {"NeuralShockUses", 23},  {"CreditsEarned", 29},      {"SquadKills", 30},
        {"GethKills", 31},        {"AchievementsEarned", 38}, {"AchievementsEarnedExtreme", 39},
    }};
    ProfileBuilder builder;
    builder.preamble = strings({"ProfileHeader", "Version", "", "SomePlayerName", "Options=1"});
    for (size_t i = 0; i < names.size(); ++i) {
        Counter& counter = builder.counters[i];
        counter.name = names[i].first;
        counter.id = names[i].second;
        counter.requiredValue = 150;
        counter.value = static_cast<qint32>(10 * i + 3);
    }
    // Pistol reached its target; shotgun's block disagrees with its flag.
    builder.counters[0].value = 150;
    builder.counters[0].blockIsSet = 1;
    builder.counters[1].blockIsSet = 1;
    for (int id : {0, 5, 8, 12, 25, 44})
        builder.flags[static_cast<size_t>(id)] = 1;
    builder.flags[40] = 2;
    builder.trailer = QByteArray("\x01\x02\x03\x00trailer\x00", 12);
    return builder;
}

QByteArray ProfileBuilder::strings(const QList<QByteArray>& items)
{
    QByteArray bytes;
    for (const QByteArray& item : items) {
        bytes += item;
        bytes += '\0';
    }
    return bytes;
}

QByteArray ProfileBuilder::build() const
{
    QByteArray bytes = preamble;
    for (size_t i = 0; i < counters.size(); ++i) {
        bytes += counters[i].name;
        bytes += '\0';
        bytes += block(counters[i], static_cast<int>(i));
    }
    for (qint32 flag : flags) {
        QByteArray four(4, '\0');
        patchInt32(four, 0, flag);
        bytes += four;
    }
    bytes += trailer;
    return bytes;
}

qint64 ProfileBuilder::blockPos(int counter) const
{
    qint64 pos = anchorPos();
    for (int i = 0; i < counter; ++i)
        pos += counters[static_cast<size_t>(i)].name.size() + 1 + BlockSize;
    return pos + counters[static_cast<size_t>(counter)].name.size() + 1;
}

qint64 ProfileBuilder::flagPos(int id) const
{
    return blockPos(20) + BlockSize + 4 * id;
}

void ProfileBuilder::patchInt32(QByteArray& file, qint64 pos, qint32 value)
{
    qToLittleEndian<qint32>(value, file.data() + pos);
}

qint32 ProfileBuilder::int32At(const QByteArray& file, qint64 pos)
{
    return qFromLittleEndian<qint32>(file.constData() + pos);
}
