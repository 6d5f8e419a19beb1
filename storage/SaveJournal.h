#pragma once

#include "storage/ContentDigest.h"
#include "storage/FileIdentity.h"
#include "storage/FileOrigin.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// What a save is about to change in a file, written to "<file>.journal" (or, where the file has
// more names than one or its folder can take no journal, to one named from the file's identity in
// the user's state folder, which every name of it finds) and flushed before the first byte of the
// file is: each position with the four bytes there before and after, the file's size, the digests
// of the whole file before and after, and which file it is (FileOrigin). A save that was cut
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
    // The file as the journal was made; invalid where none was kept (the first format kept none).
    FileOrigin origin;
    // The backup is replaced only once the writes are made, with the file as it was before them:
    // the save takes its values from the backup itself (a restore), which must stay whole until
    // the file holds them.
    bool backupAfterWrites = false;

    // The journal beside `target`.
    static QString pathOf(const QString& target);
    // The journal of the file `identity` names in the state folder; empty where there is none.
    static QString statePathOf(const FileIdentity& identity);
    // Every place a journal of `target` may lie, beside it first.
    static QStringList placesOf(const QString& target, const FileIdentity& identity);

    QByteArray encode() const;
    // False when the bytes are no whole journal.
    static bool decode(const QByteArray& bytes, SaveJournal& journal);

    enum class Found {
        None,        // no journal
        Valid,       // a whole journal, in `journal`
        Torn,        // a regular file that is no whole journal
        Foreign,     // something else at the journal's name: a link, a folder, a FIFO, a huge file
        Unreachable, // the system cannot say what is there (an I/O error, a name too long)
    };
    static Found read(const QString& journalPath, SaveJournal& journal);

    // Creates the journal beside `target`, or in the state folder where the file has other names
    // (`origin.links`) or its folder takes none,
    // and flushes it and its folder (and with it any name given in the folder just before, such
    // as the new backup's). The path it was made at; empty when none could be made anywhere (a
    // journal part-written is removed again). `folderFlushed` is false where a folder's flush
    // failed; the journal itself is on the disk even then.
    QString create(const QString& target, const FileIdentity& identity, bool* folderFlushed = nullptr) const;
    // Writes the journal at `journalPath` itself, where nothing has that name yet.
    bool writeAt(const QString& journalPath, bool* folderFlushed = nullptr) const;
    // Removes the journal at `journalPath`, without a flush of the folder. Where its folder allows
    // no removal, empties it instead: an empty journal is a torn one and asks for nothing.
    static bool remove(const QString& journalPath);
};
