// Plants a journal beside a profile (or in the state folder under the profile's identity) and
// runs the recovery that every open runs. The journal is either one of this program's own saves,
// cut short at a point the input picks, or entries the input makes up, with digests and checksum
// made to fit as a planted journal's would be. Whatever the journal, afterwards the file is
// unchanged, or it is the state before a save with all of that save's writes made: a genuine
// journal is played to its end, and nothing else changes a byte outside the ranges a save writes
// or a file that is no profile.
#include "Invariant.h"
#include "profile/ProfileRecovery.h"
#include "storage/ContentDigest.h"
#include "storage/FileIdentity.h"
#include "storage/FileOrigin.h"
#include "storage/JournalRecovery.h"
#include "storage/SaveJournal.h"
#include "support/CutShortSave.h"
#include "support/ProfileBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// The input, read from the front; past its end every read gives zeros.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    quint8 byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    quint32 u32()
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value |= quint32(byte()) << (8 * i);
        return value;
    }
    bool empty() const { return m_at >= m_size; }
    QByteArray rest()
    {
        const QByteArray bytes(reinterpret_cast<const char*>(m_data + m_at), qsizetype(m_size - m_at));
        m_at = m_size;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Scratch files on a memory filesystem where there is one; the state folder beside them.
const QTemporaryDir& scratch()
{
    static const QTemporaryDir dir((QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) +
                                   u"/orvane-fuzz-XXXXXX"_s);
    if (!dir.isValid())
        fail("no scratch folder");
    static const bool stateSet = qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(u"state"_s)));
    Q_UNUSED(stateSet);
    return dir;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write a scratch file");
}

// The profile the journal is planted beside: one as the game writes it, one with odd counter
// IDs, one cut short, or bytes of the input's own that are most likely no profile.
QByteArray profileOf(quint8 choice, Input& input)
{
    static const QByteArray typical = ProfileBuilder::typical().build();
    static const QByteArray odd = [] {
        ProfileBuilder builder = ProfileBuilder::typical();
        builder.counters[2].id = 9;
        builder.counters[4].id = -1;
        builder.flags[7] = -1;
        return builder.build();
    }();
    switch (choice % 4) {
    case 0:
        return typical;
    case 1:
        return odd;
    case 2:
        return typical.left(ProfileBuilder::typical().flagPos(30));
    default: {
        const qsizetype size = 16 + input.byte() * 8;
        QByteArray bytes(size, '\0');
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(input.byte());
        return bytes;
    }
    }
}

bool insideAny(const std::vector<ByteRange>& ranges, qint64 position)
{
    return std::any_of(ranges.begin(), ranges.end(), [position](const ByteRange& r) { return r.contains(position); });
}

// A save of this program: new values at some of the fields a save writes, and its journal.
SaveJournal genuineSave(const QByteArray& content, const std::vector<ByteRange>& ranges, Input& input,
                        QByteArray& after)
{
    after = content;
    const int fields = 1 + input.byte() % 8;
    for (int i = 0; i < fields && !ranges.empty(); ++i) {
        const ByteRange& range = ranges[input.u32() % ranges.size()];
        const quint32 value = input.u32();
        if (range.size >= 4)
            std::memcpy(after.data() + range.start, &value, 4);
    }
    return journalOf(content, after);
}

// Entries the input makes up, anywhere in the file, with digests that fit them as a planted
// journal's would: the file as they say it was, and as they leave it.
SaveJournal madeUpJournal(const QByteArray& content, Input& input)
{
    SaveJournal journal;
    journal.size = content.size();
    QByteArray before = content;
    QByteArray after = content;
    const int count = 1 + input.byte() % 16;
    for (int i = 0; i < count && content.size() >= 4; ++i) {
        SaveJournal::Change change;
        change.position = input.u32() % quint32(content.size() - 3);
        const quint8 how = input.byte();
        for (int b = 0; b < 4; ++b) {
            const char here = content[change.position + b];
            // Old bytes that are the file's, or not; new ones that repeat the old, or not.
            change.before[size_t(b)] = (how & 1) ? here : char(input.byte());
            change.after[size_t(b)] = (how & 2) ? change.before[size_t(b)] : char(input.byte());
        }
        journal.changes.push_back(change);
    }
    std::sort(journal.changes.begin(), journal.changes.end(),
              [](const SaveJournal::Change& a, const SaveJournal::Change& b) { return a.position < b.position; });
    for (const SaveJournal::Change& change : journal.changes) {
        std::copy(change.before.begin(), change.before.end(), before.begin() + change.position);
        std::copy(change.after.begin(), change.after.end(), after.begin() + change.position);
    }
    journal.digestBefore = ContentDigest::of(before);
    journal.digestAfter = ContentDigest::of(after);
    return journal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QTemporaryDir& dir = scratch();
    const QString path = dir.filePath(u"Profile.MassEffectProfile"_s);
    Input input(data, size);
    const quint8 mode = input.byte();
    QByteArray content = profileOf(mode, input);
    const bool inStateFolder = (mode & 0x04) != 0;
    const bool genuine = (mode & 0x08) != 0;
    const bool raw = (mode & 0x30) == 0x30;

    const JournalRecovery::FormatCheck format = ProfileRecovery::formatCheck();
    const WritableRanges ranges = format(content);

    QByteArray expected = content;
    QByteArray journalBytes;
    if (raw) {
        // Bytes as they come, most of them no whole journal.
        journalBytes = input.rest();
        writeFile(path, content);
    } else {
        SaveJournal journal;
        if (genuine && ranges) {
            QByteArray after;
            journal = genuineSave(content, *ranges, input, after);
            expected = after;
            // Cut short after some of the writes: those are in the file already.
            const size_t written = journal.changes.empty() ? 0 : input.byte() % (journal.changes.size() + 1);
            for (size_t i = 0; i < written; ++i) {
                const SaveJournal::Change& change = journal.changes[i];
                std::copy(change.after.begin(), change.after.end(), content.begin() + change.position);
            }
        } else {
            journal = madeUpJournal(content, input);
        }
        // The file as the save found it, then what the journal says of it: a file untouched since.
        writeFile(path, content);
        journal.origin = FileOrigin::ofPath(path);
        journalBytes = journal.encode();
    }

    const QString journalPath =
        inStateFolder ? SaveJournal::statePathOf(FileIdentity::ofPath(path)) : SaveJournal::pathOf(path);
    QDir().mkpath(QFileInfo(journalPath).absolutePath());
    writeFile(journalPath, journalBytes);

    const JournalRecovery::Outcome outcome = JournalRecovery::recoverOnOpen(path, format, 0);
    const QByteArray now = readFile(path);
    check(now.size() == content.size(), "the file's size changed");
    if (genuine && ranges && !raw) {
        check(now == expected, "a save cut short was not completed as it was asked for");
        check(outcome == JournalRecovery::Outcome::Finished || outcome == JournalRecovery::Outcome::Nothing,
              "a save cut short was not reported as completed");
        check(!QFileInfo::exists(journalPath) || QFileInfo(journalPath).size() == 0, "a replayed journal stayed");
    } else if (now != content) {
        check(ranges.has_value(), "a file that is no profile was written");
        for (qsizetype i = 0; i < now.size(); ++i)
            check(now[i] == content[i] || insideAny(*ranges, i), "a byte outside a save's fields was written");
        check(format(now).has_value(), "the file no longer loads as a profile");
    }
    QFile::remove(journalPath);
    QFile::remove(SaveJournal::pathOf(path));
    return 0;
}
