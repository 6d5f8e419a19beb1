#include "storage/SaveJournal.h"

#include "storage/DiskSync.h"
#include "storage/SideFile.h"

#include <QtEndian>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// "ORVJRNL" and a format number.
constexpr char Magic[8] = {'O', 'R', 'V', 'J', 'R', 'N', 'L', '1'};
constexpr qsizetype HeaderSize = 8 + 8 + 8 + 8 + 4;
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

quint64 read64(const char* p)
{
    return qFromLittleEndian<quint64>(p);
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

QByteArray SaveJournal::encode() const
{
    QByteArray out;
    out.reserve(HeaderSize + ChangeSize * qsizetype(changes.size()) + TrailerSize);
    out.append(Magic, 8);
    append64(out, static_cast<quint64>(size));
    append64(out, digestBefore);
    append64(out, digestAfter);
    char count[4];
    qToLittleEndian(static_cast<quint32>(changes.size()), count);
    out.append(count, 4);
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
    if (bytes.size() < HeaderSize + TrailerSize || std::memcmp(bytes.constData(), Magic, 8) != 0)
        return false;
    const char* p = bytes.constData();
    const quint32 count = qFromLittleEndian<quint32>(p + 32);
    if (count > MaxChanges || bytes.size() != HeaderSize + ChangeSize * qsizetype(count) + TrailerSize)
        return false;
    const qsizetype body = bytes.size() - TrailerSize;
    if (read64(p + body) != checksumOf(p, body))
        return false;
    journal.size = static_cast<qint64>(read64(p + 8));
    journal.digestBefore = read64(p + 16);
    journal.digestAfter = read64(p + 24);
    journal.changes.clear();
    qint64 previous = 0;
    for (quint32 i = 0; i < count; ++i) {
        const char* entry = p + HeaderSize + ChangeSize * qsizetype(i);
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

SaveJournal::Found SaveJournal::read(const QString& target, SaveJournal& journal)
{
    const QString path = pathOf(target);
    switch (SideFile::kindOf(path)) {
    case SideFile::Kind::Missing:
        return Found::None;
    case SideFile::Kind::Link:
    case SideFile::Kind::Other:
        return Found::Foreign;
    case SideFile::Kind::Regular:
        break;
    }
    QByteArray bytes;
    if (!SideFile::readRegular(path, HeaderSize + ChangeSize * MaxChanges + TrailerSize, bytes))
        return Found::Foreign;
    return decode(bytes, journal) ? Found::Valid : Found::Torn;
}

bool SaveJournal::create(const QString& target, bool* refusedByFolder) const
{
    const QString path = pathOf(target);
    SideFile file;
    const bool created = file.createNew(path, 0600);
    if (refusedByFolder)
        *refusedByFolder = file.refusedByFolder();
    if (!created)
        return false;
    const QByteArray bytes = encode();
    if (!file.write(bytes.constData(), bytes.size()) || !file.sync()) {
        file.close();
        SideFile::remove(path);
        return false;
    }
    file.close();
    DiskSync::syncFolderOf(path);
    return true;
}

bool SaveJournal::remove(const QString& target)
{
    // No flush of the folder: a journal that outlasts a power cut describes a file that is
    // already in the journal's final state (or a torn journal, of a save that wrote nothing), and
    // the next open only removes it again. The next journal's own flush of the folder makes this
    // removal durable before any later write to the file.
    return SideFile::remove(pathOf(target));
}
