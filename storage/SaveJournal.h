#pragma once

#include "storage/ContentDigest.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// What a save is about to change in a file, written to "<file>.journal" and flushed before
// the first byte of the file is: each position with the four bytes there before and after,
// the file's size and the digests of the whole file before and after. A save that was cut
// short can then be finished on the next open. The journal ends with a digest of itself, so
// that one cut short while it was being written is known as such.
struct SaveJournal
{
    struct Change
    {
        qint64 position = 0;
        std::array<char, 4> before{};
        std::array<char, 4> after{};
    };

    qint64 size = 0;
    quint64 digestBefore = 0;
    quint64 digestAfter = 0;
    std::vector<Change> changes; // by position; where two overlap they agree on the shared bytes

    static QString pathOf(const QString& target);

    QByteArray encode() const;
    // False when the bytes are no whole journal.
    static bool decode(const QByteArray& bytes, SaveJournal& journal);

    enum class Found {
        None,    // no journal
        Valid,   // a whole journal, in `journal`
        Torn,    // a regular file that is no whole journal
        Foreign, // something else at the journal's name: a link, a folder, a FIFO, a huge file
    };
    static Found read(const QString& target, SaveJournal& journal);

    // Creates the journal beside `target` and flushes it and its folder (and with it any name
    // given in the folder just before, such as the new backup's); false when anything
    // already has its name or a step fails (a journal part-written is removed again).
    // `refusedByFolder` tells a folder that takes no new file.
    bool create(const QString& target, bool* refusedByFolder = nullptr) const;
    // Removes the journal, without a flush of the folder.
    static bool remove(const QString& target);
};
