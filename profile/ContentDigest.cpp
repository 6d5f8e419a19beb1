#include "profile/ContentDigest.h"

#include <QByteArray>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace {

constexpr quint64 Prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 Prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 Prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 Prime5 = 0x27D4EB2F165667C5ULL;

// The digest reads its input as little-endian words whatever the machine.
quint64 read64(const char* p)
{
    quint64 v = 0;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}

quint32 read32(const char* p)
{
    quint32 v = 0;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

quint64 round(quint64 lane, quint64 input)
{
    lane += input * Prime2;
    return std::rotl(lane, 31) * Prime1;
}

quint64 mergeLane(quint64 hash, quint64 lane)
{
    hash ^= round(0, lane);
    return hash * Prime1 + Prime4;
}

} // namespace

void ContentDigest::addStripe(const char* stripe)
{
    for (int i = 0; i < 4; ++i)
        m_lanes[i] = round(m_lanes[i], read64(stripe + 8 * i));
}

void ContentDigest::add(QByteArrayView bytes)
{
    if (!m_started) {
        m_lanes = {Prime1 + Prime2, Prime2, 0, 0 - Prime1};
        m_started = true;
    }
    const char* p = bytes.data();
    qint64 left = bytes.size();
    m_length += left;
    if (m_pendingSize > 0) {
        const qint64 take = std::min<qint64>(left, 32 - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, p, static_cast<size_t>(take));
        m_pendingSize += take;
        p += take;
        left -= take;
        if (m_pendingSize < 32)
            return;
        addStripe(m_pending.data());
        m_pendingSize = 0;
    }
    for (; left >= 32; p += 32, left -= 32)
        addStripe(p);
    std::memcpy(m_pending.data(), p, static_cast<size_t>(left));
    m_pendingSize = left;
}

quint64 ContentDigest::value() const
{
    quint64 hash = 0;
    if (m_length >= 32) {
        hash =
            std::rotl(m_lanes[0], 1) + std::rotl(m_lanes[1], 7) + std::rotl(m_lanes[2], 12) + std::rotl(m_lanes[3], 18);
        for (const quint64 lane : m_lanes)
            hash = mergeLane(hash, lane);
    } else {
        hash = Prime5;
    }
    hash += static_cast<quint64>(m_length);

    const char* p = m_pending.data();
    qint64 left = m_pendingSize;
    for (; left >= 8; p += 8, left -= 8) {
        hash ^= round(0, read64(p));
        hash = std::rotl(hash, 27) * Prime1 + Prime4;
    }
    if (left >= 4) {
        hash ^= static_cast<quint64>(read32(p)) * Prime1;
        hash = std::rotl(hash, 23) * Prime2 + Prime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left) {
        hash ^= static_cast<quint64>(static_cast<unsigned char>(*p)) * Prime5;
        hash = std::rotl(hash, 11) * Prime1;
    }
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    hash ^= hash >> 32;
    return hash;
}

bool ContentDigest::ofDevice(QIODevice& device, std::span<const Patch> patches, quint64& digest)
{
    ContentDigest content;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    auto patch = patches.begin();
    qint64 at = 0;
    if (!device.seek(0))
        return false;
    for (;;) {
        const qint64 got = device.read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        // A patch may straddle two chunks: each chunk takes the bytes of it that fall inside.
        while (patch != patches.end() && patch->position < at + got) {
            for (int i = 0; i < 4; ++i) {
                const qint64 in = patch->position + i - at;
                if (in >= 0 && in < got)
                    chunk[in] = patch->bytes[i];
            }
            if (patch->position + 4 > at + got)
                break;
            ++patch;
        }
        content.add(QByteArrayView(chunk.constData(), got));
        at += got;
    }
    digest = content.value();
    return true;
}
