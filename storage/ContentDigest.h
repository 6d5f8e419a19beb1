#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <memory>

// A 64-bit digest of a stream of bytes, fed in pieces of any size: XXH3 (64 bits, seed 0), which
// runs at memory speed, so that a load can digest every byte it reads. It tells whether a file is
// still the one that was read; it is not meant to resist someone forging a match.
class ContentDigest
{
public:
    ContentDigest();
    ~ContentDigest();
    ContentDigest(ContentDigest&& other) noexcept;
    ContentDigest& operator=(ContentDigest&& other) noexcept;

    void add(QByteArrayView bytes);
    quint64 value() const;
    qint64 length() const { return m_length; }

    // The digest of `bytes` as one piece.
    static quint64 of(QByteArrayView bytes);

private:
    struct State;
    std::unique_ptr<State> m_state; // made by the first add
    qint64 m_length = 0;
};
