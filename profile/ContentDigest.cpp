#include "profile/ContentDigest.h"

#include <QByteArray>
#include <QtEndian>

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace {

// The digest's keys: fixed numbers without pattern, from a splitmix64 sequence.
constexpr quint64 splitmix(quint64 n)
{
    quint64 z = 0x9E3779B97F4A7C15ULL * (n + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

template <size_t N, quint64 Offset> constexpr std::array<quint64, N> keys()
{
    std::array<quint64, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = splitmix(Offset + i);
    return out;
}

constexpr int Lanes = ContentDigest::Lanes;
constexpr int StripesPerBlock = ContentDigest::StripesPerBlock;
// Each stripe of a block meets the keys one further along, so that moving data between stripes
// changes the digest.
constexpr auto StripeKeys = keys<Lanes + StripesPerBlock, 0>();
constexpr auto ScrambleKeys = keys<Lanes, 100>();
constexpr auto MergeKeys = keys<Lanes, 200>();

#if !(defined(__SSE2__) || defined(_M_X64))
quint64 read64(const char* p)
{
    quint64 v = 0;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}
#endif

// The high and low halves of the 128-bit product, folded into 64 bits; in 32-bit pieces, as not
// every compiler has a 128-bit integer.
quint64 foldedProduct(quint64 a, quint64 b)
{
    constexpr quint64 Low = 0xFFFFFFFFULL;
    const quint64 lowLow = (a & Low) * (b & Low);
    const quint64 lowHigh = (a & Low) * (b >> 32);
    const quint64 highLow = (a >> 32) * (b & Low);
    const quint64 highHigh = (a >> 32) * (b >> 32);
    const quint64 cross = (lowLow >> 32) + (lowHigh & Low) + highLow;
    const quint64 upper = (lowHigh >> 32) + (cross >> 32) + highHigh;
    const quint64 lower = (cross << 32) | (lowLow & Low);
    return lower ^ upper;
}

} // namespace

void ContentDigest::scramble()
{
    for (int i = 0; i < Lanes; ++i) {
        quint64 lane = m_lanes[i];
        lane ^= lane >> 47;
        lane ^= ScrambleKeys[i];
        m_lanes[i] = lane * 0x9E3779B1ULL;
    }
}

void ContentDigest::addStripes(const char* stripes, qsizetype count)
{
    // Per lane a 32 x 32-bit product of the keyed data, and the data itself into the neighbouring
    // lane so that no input is lost where a product comes out zero.
#if defined(__SSE2__) || defined(_M_X64)
    // The same in pairs of lanes, kept in registers over a run of stripes; every x86-64
    // processor has SSE2.
    __m128i lanes[Lanes / 2];
    for (int i = 0; i < Lanes / 2; ++i)
        lanes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_lanes.data()) + i);
    for (; count > 0; --count, stripes += StripeSize) {
        const quint64* key = StripeKeys.data() + m_stripe;
        for (int i = 0; i < Lanes / 2; ++i) {
            const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stripes + 16 * i));
            const __m128i keyed = _mm_xor_si128(data, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 2 * i)));
            const __m128i product = _mm_mul_epu32(keyed, _mm_shuffle_epi32(keyed, _MM_SHUFFLE(0, 3, 0, 1)));
            const __m128i swapped = _mm_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
            lanes[i] = _mm_add_epi64(_mm_add_epi64(lanes[i], swapped), product);
        }
        if (++m_stripe == StripesPerBlock) {
            for (int i = 0; i < Lanes / 2; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(m_lanes.data()) + i, lanes[i]);
            scramble();
            for (int i = 0; i < Lanes / 2; ++i)
                lanes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_lanes.data()) + i);
            m_stripe = 0;
        }
    }
    for (int i = 0; i < Lanes / 2; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_lanes.data()) + i, lanes[i]);
#else
    for (; count > 0; --count, stripes += StripeSize) {
        const quint64* key = StripeKeys.data() + m_stripe;
        for (int i = 0; i < Lanes; ++i) {
            const quint64 data = read64(stripes + 8 * i);
            const quint64 keyed = data ^ key[i];
            m_lanes[i ^ 1] += data;
            m_lanes[i] += (keyed & 0xFFFFFFFFULL) * (keyed >> 32);
        }
        if (++m_stripe == StripesPerBlock) {
            scramble();
            m_stripe = 0;
        }
    }
#endif
}

void ContentDigest::add(QByteArrayView bytes)
{
    const char* p = bytes.data();
    qint64 left = bytes.size();
    if (left == 0)
        return;
    m_length += left;
    if (m_pendingSize > 0) {
        const qint64 take = std::min<qint64>(left, StripeSize - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, p, static_cast<size_t>(take));
        m_pendingSize += take;
        p += take;
        left -= take;
        if (m_pendingSize < StripeSize)
            return;
        addStripes(m_pending.data(), 1);
        m_pendingSize = 0;
    }
    const qsizetype whole = left / StripeSize;
    addStripes(p, whole);
    p += whole * StripeSize;
    left -= whole * StripeSize;
    if (left > 0)
        std::memcpy(m_pending.data(), p, static_cast<size_t>(left));
    m_pendingSize = left;
}

quint64 ContentDigest::value() const
{
    // The last, partial stripe is taken padded with zeros; the length tells it from real zeros.
    ContentDigest last = *this;
    if (last.m_pendingSize > 0) {
        std::memset(last.m_pending.data() + last.m_pendingSize, 0,
                    static_cast<size_t>(StripeSize - last.m_pendingSize));
        last.addStripes(last.m_pending.data(), 1);
    }
    quint64 hash = static_cast<quint64>(m_length) * 0x9E3779B185EBCA87ULL;
    for (int i = 0; i < Lanes; i += 2)
        hash += foldedProduct(last.m_lanes[i] ^ MergeKeys[i], last.m_lanes[i + 1] ^ MergeKeys[i + 1]);
    hash ^= hash >> 37;
    hash *= 0x165667919E3779F9ULL;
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
