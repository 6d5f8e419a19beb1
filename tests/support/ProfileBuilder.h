#pragma once

#include <QByteArray>
#include <QList>

#include <array>

// Builds profile files for the tests: a preamble, 21 counter records and 46 flags, and a
// trailer, with the positions of every part.
struct ProfileBuilder
{
    struct Counter
    {
        QByteArray name;
        qint32 id = 0; // stored in the block as id + 1
        qint32 value = 0;
        qint32 requiredValue = 0;
        qint32 blockIsSet = 0;
    };

    // Written as they stand; ends with a zero where the strings need one.
    QByteArray preamble;
    std::array<Counter, 21> counters;
    std::array<qint32, 46> flags{};
    QByteArray trailer;

    // A profile laid out as the game writes one: a few preamble strings, the counters of
    // IDs 8 to 23, 29 to 31, 38 and 39, some achievements set, and an opaque trailer.
    static ProfileBuilder typical();

    // Zero-terminated strings for the preamble.
    static QByteArray strings(const QList<QByteArray>& items);

    QByteArray build() const;

    qint64 anchorPos() const { return preamble.size(); }
    qint64 blockPos(int counter) const;
    qint64 flagPos(int id) const;
    qint64 flagsEnd() const { return flagPos(46); }

    // Little-endian 32-bit access to a file's bytes.
    static void patchInt32(QByteArray& file, qint64 pos, qint32 value);
    static qint32 int32At(const QByteArray& file, qint64 pos);
};
