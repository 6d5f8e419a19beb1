#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QtGlobal>

#include <array>
#include <span>

// A 64-bit digest of a stream of bytes, fed in pieces of any size. It tells whether a file is
// still the one that was read: built like XXH3's long-input loop (eight lanes of 32 x 32-bit
// products over keys that move with each 64-byte stripe, scrambled every 1 KiB) so that it runs
// at memory speed over every byte of a load; not meant to resist someone forging a match.
class ContentDigest
{
public:
    static constexpr int Lanes = 8;
    static constexpr qsizetype StripeSize = 64;
    static constexpr int StripesPerBlock = 16;

    void add(QByteArrayView bytes);
    quint64 value() const;
    qint64 length() const { return m_length; }

    // Four bytes to be put at a position, in place of what the file holds there.
    struct Patch
    {
        qint64 position = 0;
        std::array<char, 4> bytes{};
    };
    // The digest of the whole device, read from its start, as it would be with `patches`
    // applied (sorted by position, none overlapping). False when a read fails.
    static bool ofDevice(QIODevice& device, std::span<const Patch> patches, quint64& digest);

private:
    void addStripes(const char* stripes, qsizetype count);
    void scramble();

    std::array<quint64, Lanes> m_lanes{};
    std::array<char, StripeSize> m_pending{};
    qint64 m_pendingSize = 0;
    qint64 m_length = 0;
    int m_stripe = 0; // within the block
};
