#include "storage/SaveJournal.h"

#include "storage/DiskSync.h"
#include "storage/SideFile.h"
#include "storage/StateFolder.h"

#include <QDir>
#include <QFileInfo>

#include <QtEndian>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// "ORVJRNL" and a format number. The first format kept no origin; it is still read, so that a
// save cut short before an update is finished after it.
constexpr char MagicV1[8] = {'O', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
constexpr char Magic[8] = {'O', 'R', 'V', 'J', 'R', 'N', 'L', '2'};
constexpr qsizetype HeaderSizeV1 = 8 + 8 + 8 + 8 + 4;
// Behind the digests: volume, file, creation, modification and change times, links and flags.
constexpr qsizetype OriginSize = 8 + 8 + 8 + 8 + 8 + 4 + 4;
constexpr qsizetype HeaderSize = HeaderSizeV1 + OriginSize;
constexpr quint32 BackupAfterWritesFlag = 1;
constexpr quint32 OriginKeptFlag = 2;
constexpr qsizetype ChangeSize = 8 + 4 + 4;
constexpr qsizetype TrailerSize = 8;
// A patch changes a few fields; far more changes than this are no journal of ours.
constexpr qint64 MaxChanges = 4096;

void append64(QByteArray& out, quint64 value)
{
    char bytes[8];
    qToLittleEndian(value, bytes);
    out.append(bytes, 8);
}

void append32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

quint64 read64(const char* p)
{
    return qFromLittleEndian<quint64>(p);
}

quint32 read32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint64 checksumOf(const char* data, qsizetype size)
{
    return ContentDigest::of(QByteArrayView(data, size));
}

} // namespace

QString SaveJournal::pathOf(const QString& target)
{
    return target + u".journal"_s;
}

QString SaveJournal::statePathOf(const FileIdentity& identity)
{
    const QString folder = StateFolder::path();
    if (folder.isEmpty() || !identity.valid)
        return {};
    const QString name = QString::number(identity.volume, 16) + u'-' + QString::number(identity.file, 16);
    return folder + u"/journals/"_s + name + u".journal"_s;
}

QStringList SaveJournal::placesOf(const QString& target, const FileIdentity& identity)
{
    QStringList places{pathOf(target)};
    if (const QString state = statePathOf(identity); !state.isEmpty())
        places.append(state);
    return places;
}

QByteArray SaveJournal::encode() const
{
    QByteArray out;
    out.reserve(HeaderSize + ChangeSize * qsizetype(changes.size()) + TrailerSize);
    out.append(Magic, 8);
    append64(out, static_cast<quint64>(size));
    append64(out, digestBefore);
    append64(out, digestAfter);
    append64(out, origin.identity.volume);
    append64(out, origin.identity.file);
    append64(out, static_cast<quint64>(origin.bornNs));
    append64(out, static_cast<quint64>(origin.modifiedNs));
    append64(out, static_cast<quint64>(origin.changedNs));
    append32(out, origin.links);
    append32(out, (backupAfterWrites ? BackupAfterWritesFlag : 0) | (origin.isValid() ? OriginKeptFlag : 0));
    append32(out, static_cast<quint32>(changes.size()));
    for (const Change& change : changes) {
        append64(out, static_cast<quint64>(change.position));
        out.append(change.before.data(), 4);
        out.append(change.after.data(), 4);
    }
    append64(out, checksumOf(out.constData(), out.size()));
    return out;
}

bool SaveJournal::decode(const QByteArray& bytes, SaveJournal& journal)
{
    if (bytes.size() < HeaderSizeV1 + TrailerSize)
        return false;
    const QByteArrayView magic = QByteArrayView(bytes).first(8);
    const bool first = magic == QByteArrayView(MagicV1, 8);
    if (!first && magic != QByteArrayView(Magic, 8))
        return false;
    const qsizetype headerSize = first ? HeaderSizeV1 : HeaderSize;
    if (bytes.size() < headerSize + TrailerSize)
        return false;
    const char* p = bytes.constData();
    const quint32 count = read32(p + headerSize - 4);
    if (count > MaxChanges || bytes.size() != headerSize + ChangeSize * qsizetype(count) + TrailerSize)
        return false;
    const qsizetype body = bytes.size() - TrailerSize;
    if (read64(p + body) != checksumOf(p, body))
        return false;
    journal.size = static_cast<qint64>(read64(p + 8));
    journal.digestBefore = read64(p + 16);
    journal.digestAfter = read64(p + 24);
    journal.origin = {};
    journal.backupAfterWrites = false;
    const quint32 flags = first ? 0 : read32(p + 76);
    if (flags & OriginKeptFlag) {
        journal.origin.identity = {read64(p + 32), read64(p + 40), true};
        journal.origin.bornNs = static_cast<qint64>(read64(p + 48));
        journal.origin.modifiedNs = static_cast<qint64>(read64(p + 56));
        journal.origin.changedNs = static_cast<qint64>(read64(p + 64));
        journal.origin.links = read32(p + 72);
    }
    journal.backupAfterWrites = (flags & BackupAfterWritesFlag) != 0;
    journal.changes.clear();
    qint64 previous = 0;
    for (quint32 i = 0; i < count; ++i) {
        const char* entry = p + headerSize + ChangeSize * qsizetype(i);
        Change change;
        change.position = static_cast<qint64>(read64(entry));
        std::memcpy(change.before.data(), entry + 8, 4);
        std::memcpy(change.after.data(), entry + 12, 4);
        // Checked even though the checksum matched: the positions are written into the file.
        // Two changes may share bytes where a run of changed bytes ends near the file's end.
        if (change.position < previous || change.position > journal.size - 4)
            return false;
        previous = change.position;
        journal.changes.push_back(change);
    }
    return true;
}

SaveJournal::Found SaveJournal::read(const QString& journalPath, SaveJournal& journal)
{
    switch (SideFile::kindOf(journalPath)) {
    case SideFile::Kind::Missing:
        return Found::None;
    case SideFile::Kind::Unreachable:
        return Found::Unreachable;
    case SideFile::Kind::Link:
    case SideFile::Kind::Other:
        return Found::Foreign;
    case SideFile::Kind::Regular:
        break;
    }
    QByteArray bytes;
    if (!SideFile::readRegular(journalPath, HeaderSize + ChangeSize * MaxChanges + TrailerSize, bytes))
        return Found::Foreign;
    return decode(bytes, journal) ? Found::Valid : Found::Torn;
}

QString SaveJournal::create(const QString& target, const FileIdentity& identity, bool* folderFlushed) const
{
    // Beside the file where its folder takes one; a name the system cannot even look at there
    // would hide the journal from the next open. A file with several names (hard links) keeps
    // it in the state folder, where an open by any of its names looks: one beside a single name
    // would go unseen through the others, and a save through one of them would then be undone.
    const QString beside = pathOf(target);
    const auto writeBeside = [&] {
        return SideFile::kindOf(beside) != SideFile::Kind::Unreachable && writeAt(beside, folderFlushed);
    };
    const bool manyNames = origin.links > 1;
    if (!manyNames && writeBeside())
        return beside;
    const QString state = statePathOf(identity);
    // The state folder's journal cannot carry the new backup's name to the disk with it.
    if (!state.isEmpty() && QDir().mkpath(QFileInfo(state).absolutePath()) && writeAt(state, folderFlushed)) {
        if (!DiskSync::syncFolderOf(target) && folderFlushed)
            *folderFlushed = false;
        return state;
    }
    if (manyNames && writeBeside())
        return beside;
    return {};
}

bool SaveJournal::writeAt(const QString& journalPath, bool* folderFlushed) const
{
    SideFile file;
    if (!file.createNew(journalPath, 0600))
        return false;
    const QByteArray bytes = encode();
    if (!file.write(bytes.constData(), bytes.size()) || !file.sync()) {
        file.close();
        SideFile::remove(journalPath);
        return false;
    }
    file.close();
    const bool flushed = DiskSync::syncFolderOf(journalPath);
    if (folderFlushed)
        *folderFlushed = flushed;
    return true;
}

bool SaveJournal::remove(const QString& journalPath)
{
    // No flush of the folder: a journal that outlasts a power cut describes a file that is
    // already in the journal's final state (or a torn journal, of a save that wrote nothing), and
    // the next open only removes it again. The next journal's own flush of the folder makes this
    // removal durable before any later write to the file.
    if (SideFile::remove(journalPath))
        return true;
    // A folder that allows no removal (read-only, the file itself still ours to write).
    SideFile file;
    return file.openExisting(journalPath) && file.truncate(0) && file.sync();
}
