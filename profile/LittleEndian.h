#pragma once

#include <QtEndian>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <span>

// The profile's integers are little-endian signed 32-bit values.
namespace LittleEndian {

// The integer at `offset` of `bytes`; false in `ok` when the buffer is too short.
inline qint32 readInt32(std::span<const char> bytes, std::size_t offset, bool* ok = nullptr)
{
    const bool fits = offset <= bytes.size() && bytes.size() - offset >= 4;
    if (ok)
        *ok = fits;
    if (!fits)
        return 0;
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

inline std::array<char, 4> encodeInt32(qint32 value)
{
    std::array<char, 4> bytes{};
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

} // namespace LittleEndian
