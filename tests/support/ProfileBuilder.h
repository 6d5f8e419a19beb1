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

    // A profile of about 20 KB laid out as the game writes one, partway through a playthrough: the
    // package header and name table, the game's 21 counter records with their real names, IDs
    // and required values, the flags, and an opaque trailer. A few achievements are done, the
    // assault rifle counter is past its target, the throw counter at its target but not ticked;
    // each block's own flag agrees with the flag array.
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
