#include "support/ProfileBuilder.h"

#include "profile/ProfileReader.h"

#include <QtEndian>

namespace {

constexpr int BlockSize = ProfileReader::BlockSize;

// Sizes and header values of a profile the game wrote partway through a playthrough.
constexpr quint32 PackageTag = 0x9E2A83C1;
constexpr quint16 PackageVersion = 491;
constexpr quint16 LicenseeVersion = 1008;
constexpr int NameCount = 85;
constexpr qint32 PreambleSize = 11200; // where "PistolKills" starts
constexpr qint32 TrailerSize = 5300;

QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

QByteArray int16Bytes(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian<quint16>(value, bytes.data());
    return bytes;
}

// `size` bytes of little-endian integers as the game's tables hold them: mostly small counts and
// indexes, now and then -1; never zero throughout, so that a write to the wrong place shows.
QByteArray opaqueInts(qint32 size, quint32 seed)
{
    QByteArray bytes;
    bytes.reserve(size + 4);
    quint32 state = seed;
    while (bytes.size() < size) {
        state = state * 1103515245U + 12345U;
        const quint32 pick = (state >> 16) % 16;
        bytes += int32Bytes(pick == 0 ? -1 : static_cast<qint32>((state >> 8) % (pick < 8 ? 100 : 20000)) + 1);
    }
    bytes.truncate(size);
    return bytes;
}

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

// The package header of the game's profile: the package tag, the package and licensee versions,
// a few header fields, the table of names, and then tables of small integers up to the anchor.
// None of the strings reads "PistolKills"; the last byte is a zero, so the anchor starts a string.
QByteArray packageHeader()
{
    static const char* const baseNames[] = {
        "None",         "Core",           "Engine",          "BIOC_Base",      "Class",         "Package",
        "Object",       "ObjectProperty", "IntProperty",     "BoolProperty",   "ByteProperty",  "FloatProperty",
        "StrProperty",  "NameProperty",   "ArrayProperty",   "StructProperty", "BioProfile",    "ProfileSettings",
        "Achievements", "Counters",       "Difficulty",      "Subtitles",      "MouseInvert",   "Brightness",
        "MusicVolume",  "SFXVolume",      "VoiceVolume",     "AutoLevelUp",    "TutorialFlags", "CharacterName",
        "LastSaveGame", "KeyBindings",    "GamepadBindings", "GraphicsDetail", "TextureDetail", "ShadowDetail",
    };
    QList<QByteArray> names;
    for (const char* name : baseNames)
        names.append(name);
    for (int i = 0; names.size() < NameCount; ++i)
        names.append("ProfileSetting" + QByteArray::number(i));

    QByteArray nameTable;
    for (const QByteArray& name : names) {
        nameTable += int32Bytes(static_cast<qint32>(name.size() + 1)) + name + '\0';
        nameTable += int32Bytes(0x00000010) + int32Bytes(0x00070000); // the name's 64-bit flags
    }

    // The header fields up to the name table; the export and import tables follow it.
    const qint32 nameOffset = 72;
    const qint32 tablesOffset = nameOffset + static_cast<qint32>(nameTable.size());
    QByteArray header;
    header += int32Bytes(static_cast<qint32>(PackageTag));
    header += int16Bytes(PackageVersion) + int16Bytes(LicenseeVersion);
    header += int32Bytes(PreambleSize);
    header += int32Bytes(5) + QByteArray("None", 5); // folder name
    header += int32Bytes(0x00000009);                // package flags
    header += int32Bytes(NameCount) + int32Bytes(nameOffset);
    header += int32Bytes(1) + int32Bytes(tablesOffset);                // exports
    header += int32Bytes(4) + int32Bytes(tablesOffset + 68);           // imports
    header += QByteArray::fromHex("3f1c9a52d04e8b47a1e62c5b7d90f318"); // package GUID
    header += QByteArray(nameOffset - header.size(), '\0');
    header += opaqueInts(PreambleSize - static_cast<qint32>(header.size()), 0xB10);
    header.back() = '\0';
    return header;
}

} // namespace

ProfileBuilder ProfileBuilder::typical()
{
    // The game's counter records in the order it writes them: name, achievement ID and the
    // value the counter must reach, with the values of a player partway through the game.
    struct Real
    {
        const char* name;
        qint32 id;
        qint32 requiredValue;
        qint32 value;
    };
    static constexpr std::array<Real, 21> real{{
        {"PistolKills", 8, 150, 150},
        {"ShotgunKills", 9, 150, 13},
        {"AssaultRifleKills", 10, 150, 203},
        {"SniperRifleKills", 11, 150, 41},
        {"LiftUses", 12, 75, 75},
        {"ThrowUses", 13, 75, 75},
        {"WarpUses", 14, 75, 22},
        {"SpacialUses", 15, 75, 9},
        {"ShieldUses", 16, 75, 31},
        {"StasisUses", 17, 75, 4},
        {"ElectronicsUses", 18, 75, 57},
        {"DecryptionUses", 19, 75, 48},
        {"EMPUses", 20, 75, 0},
        {"SabotageUses", 21, 75, 0},
        {"HealingUses", 22, 150, 96},
        {"NeuralShockUses", 23, 75, 0},
        {"Money", 29, 1000000, 412380},
        {"OrganicKills", 30, 150, 118},
        {"MachineKills", 31, 250, 139},
        {"Level50", 38, 50, 34},
        {"Level60", 39, 60, 34},
    }};
    ProfileBuilder builder;
    builder.preamble = packageHeader();
    // Done: pistol at its target, assault rifle past it, lift, and a few story achievements.
    // Throw has reached its target but is not ticked yet.
    for (int id : {2, 8, 10, 12, 28, 43, 44})
        builder.flags[static_cast<size_t>(id)] = 1;
    for (size_t i = 0; i < real.size(); ++i) {
        Counter& counter = builder.counters[i];
        counter.name = real[i].name;
        counter.id = real[i].id;
        counter.requiredValue = real[i].requiredValue;
        counter.value = real[i].value;
        counter.blockIsSet = builder.flags[static_cast<size_t>(counter.id)];
    }
    builder.trailer = opaqueInts(TrailerSize, 0x5EED);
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
