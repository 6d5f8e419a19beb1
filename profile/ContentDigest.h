#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QtGlobal>

#include <array>
#include <span>

// A 64-bit digest of a stream of bytes (XXH64, seed 0), fed in pieces of any size. It tells
// whether a file is still the one that was read: fast enough to run over every byte of a load
// without showing in its time, and not meant to resist someone forging a match.
class ContentDigest
{
public:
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
    void addStripe(const char* stripe);

    std::array<quint64, 4> m_lanes{};
    std::array<char, 32> m_pending{};
    qint64 m_pendingSize = 0;
    qint64 m_length = 0;
    bool m_started = false;
};
