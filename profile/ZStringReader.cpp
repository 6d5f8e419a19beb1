#include "profile/ZStringReader.h"

#include <algorithm>
#include <array>
#include <cstring>

// A compiler feature, not a system: SSE2 is there wherever the compiler targets x86-64, and the
// plain search does the same work elsewhere.
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The last zero byte in [begin, end), or nullptr. The profile is full of zero bytes, so the look
// back from a match is short.
const char* lastZero(const char* begin, const char* end)
{
    for (const char* p = end; p != begin; --p) {
        if (p[-1] == 0)
            return p - 1;
    }
    return nullptr;
}

// The first occurrence of `pattern` in [begin, end), or `end`. The pattern is a string with its
// terminating zero; candidates are picked by its first byte and the byte before the zero, which
// on x86 is done for 16 positions at a time.
const char* findTerminated(const char* begin, const char* end, QByteArrayView pattern)
{
    const qsizetype length = pattern.size();
    if (end - begin < length)
        return end;
    const char* const lastStart = end - length;
    const char* p = begin;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(pattern.front());
    const __m128i beforeZero = _mm_set1_epi8(pattern[length - 2]);
    const auto candidates = [&](const char* at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + length - 2));
        return _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, beforeZero));
    };
    // 64 positions per step; most steps find no candidate at all.
    for (; p + 63 <= lastStart; p += 64) {
        const __m128i c0 = candidates(p);
        const __m128i c1 = candidates(p + 16);
        const __m128i c2 = candidates(p + 32);
        const __m128i c3 = candidates(p + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(c0, c1), _mm_or_si128(c2, c3))) == 0)
            continue;
        auto mask = static_cast<quint64>(static_cast<unsigned>(_mm_movemask_epi8(c0))) |
                    static_cast<quint64>(static_cast<unsigned>(_mm_movemask_epi8(c1))) << 16 |
                    static_cast<quint64>(static_cast<unsigned>(_mm_movemask_epi8(c2))) << 32 |
                    static_cast<quint64>(static_cast<unsigned>(_mm_movemask_epi8(c3))) << 48;
        for (; mask; mask &= mask - 1) {
            const char* candidate = p + __builtin_ctzll(mask);
            if (std::memcmp(candidate, pattern.data(), static_cast<size_t>(length)) == 0)
                return candidate;
        }
    }
#endif
    while (p <= lastStart) {
        p = static_cast<const char*>(std::memchr(p, pattern.front(), static_cast<size_t>(lastStart - p + 1)));
        if (!p)
            return end;
        if (std::memcmp(p, pattern.data(), static_cast<size_t>(length)) == 0)
            return p;
        ++p;
    }
    return end;
}

} // namespace

ZStringReader::ZStringReader(QIODevice& device, qsizetype bufferSize)
    : m_device(device),
      m_ownBuffer(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(std::max(bufferSize, PieceLength + 1)))),
      m_buffer(m_ownBuffer.get()), m_capacity(std::max(bufferSize, PieceLength + 1))
{
    m_bufferStart = device.pos();
}

ZStringReader::ZStringReader(QIODevice& device, std::span<char> buffer)
    : m_device(device), m_buffer(buffer.data()), m_capacity(static_cast<qsizetype>(buffer.size()))
{
    Q_ASSERT(m_capacity > PieceLength);
    m_bufferStart = device.pos();
}

qsizetype ZStringReader::fill(qsizetype wanted)
{
    qsizetype available = m_size - m_offset;
    if (available >= wanted || m_atEnd)
        return available;
    // Keep the unread tail and refill behind it.
    if (m_offset > 0) {
        std::memmove(m_buffer, m_buffer + m_offset, static_cast<size_t>(available));
        m_bufferStart += m_offset;
        m_offset = 0;
        m_size = available;
    }
    while (m_size < wanted && !m_atEnd) {
        const qsizetype room = m_capacity - m_size;
        const qint64 got = m_device.read(m_buffer + m_size, room);
        if (got <= 0) {
            m_atEnd = true;
        } else {
            m_size += got;
            m_atEnd = got < room && m_bufferStart + m_size == m_expectedEnd;
        }
    }
    return m_size - m_offset;
}

bool ZStringReader::readZString(QByteArrayView& piece)
{
    const qsizetype available = fill(PieceLength + 1);
    const char* start = m_buffer + m_offset;
    const qsizetype scan = std::min(available, PieceLength);
    const void* zero = std::memchr(start, 0, static_cast<size_t>(scan));
    if (zero) {
        const qsizetype length = static_cast<const char*>(zero) - start;
        piece = QByteArrayView(start, length);
        m_offset += length + 1;
        return true;
    }
    if (scan == PieceLength) {
        // A full piece: no terminator is consumed.
        piece = QByteArrayView(start, PieceLength);
        m_offset += PieceLength;
        return true;
    }
    // The file ended inside the string.
    m_offset += available;
    return false;
}

bool ZStringReader::findZString(QByteArrayView wanted)
{
    Q_ASSERT(!wanted.isEmpty() && wanted.size() < PieceLength && !wanted.contains('\0'));
    // Every zero byte ends a string, and inside a run of non-zero bytes the strings start every
    // 256 bytes from the run's start. So a match of "<wanted>\0" is the string looked for exactly
    // when its distance from the start of its run is a multiple of 256.
    std::array<char, PieceLength> terminated;
    std::memcpy(terminated.data(), wanted.data(), static_cast<size_t>(wanted.size()));
    terminated[static_cast<size_t>(wanted.size())] = '\0';
    const QByteArrayView pattern(terminated.data(), wanted.size() + 1);
    const auto patternLength = pattern.size();
    qint64 runStart = pos();

    for (;;) {
        const qsizetype available = fill(patternLength);
        if (available < patternLength)
            break;
        const char* window = m_buffer + m_offset;
        const char* const windowEnd = window + available;
        const char* from = window;
        for (;;) {
            const char* match = findTerminated(from, windowEnd, pattern);
            if (match == windowEnd)
                break;
            if (const char* zero = lastZero(from, match))
                runStart = m_bufferStart + (zero + 1 - m_buffer);
            const qint64 matchPos = m_bufferStart + (match - m_buffer);
            if ((matchPos - runStart) % PieceLength == 0) {
                m_offset = match - m_buffer;
                return true;
            }
            // The match ends with a zero, which starts a new run.
            from = match + patternLength;
            runStart = matchPos + patternLength;
        }
        // Keep the last bytes, which may begin a match that the next fill completes.
        const char* keep = std::max(from, windowEnd - (patternLength - 1));
        if (const char* zero = lastZero(from, keep))
            runStart = m_bufferStart + (zero + 1 - m_buffer);
        m_offset = keep - m_buffer;
    }
    m_offset += fill(0);
    return false;
}

bool ZStringReader::readBytesRefilling(char* out, qsizetype size)
{
    while (size > 0) {
        const qsizetype available = fill(std::min(size, m_capacity));
        if (available == 0)
            return false;
        const qsizetype take = std::min(available, size);
        std::memcpy(out, m_buffer + m_offset, static_cast<size_t>(take));
        m_offset += take;
        out += take;
        size -= take;
    }
    return true;
}
