#include "lang/LangStrings.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileReader.h"
#include "profile/ProfileWriter.h"
#include "storage/SafePatch.h"
#include "storage/SideCopies.h"
#include "support/AnsweredSave.h"
#include "support/LoadedProfile.h"
#include "support/ProfileBuilder.h"
#include "support/ReadOnlyFile.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"
#include "support/UnprivilegedRun.h"

#include <QBuffer>
#include <QDir>
#include <QTest>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// A device that accepts `budget` bytes and then fails every write; it gives `readBudget` bytes
// and then fails every read. It counts the writes it is asked for.
class FailingDevice : public QBuffer
{
public:
    FailingDevice(QByteArray* data, qint64 budget, qint64 readBudget = std::numeric_limits<qint64>::max())
        : QBuffer(data), m_budget(budget), m_readBudget(readBudget)
    {
    }

    int writesAsked() const { return m_writesAsked; }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        ++m_writesAsked;
        const qint64 take = std::min(len, m_budget);
        m_budget -= take;
        return take == 0 ? -1 : QBuffer::writeData(data, take);
    }

    qint64 readData(char* data, qint64 maxlen) override
    {
        const qint64 take = std::min(maxlen, m_readBudget);
        m_readBudget -= take;
        return take == 0 ? -1 : QBuffer::readData(data, take);
    }

private:
    qint64 m_budget;
    qint64 m_readBudget;
    int m_writesAsked = 0;
};

// The bytes a save must produce: every counter block's flag at 108 and every flag as the table
// holds them, counter values at 24.
QByteArray expectedAfterSave(const ProfileBuilder& builder, const AchievementTable& table)
{
    QByteArray bytes = builder.build();
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        if (record.cPos) {
            ProfileBuilder::patchInt32(bytes, *record.cPos + 24, record.value.value_or(0));
            ProfileBuilder::patchInt32(bytes, *record.cPos + 108, record.isSet.value_or(0));
        }
        ProfileBuilder::patchInt32(bytes, *record.fPos, record.isSet.value_or(0));
    }
    return bytes;
}

// The profile `builder` builds, loaded.
struct Session : LoadedProfile
{
    explicit Session(const ProfileBuilder& builder) : LoadedProfile(builder.build()) {}

    SaveResult save() { return saveAnswering(document, messages); }
};

} // namespace

class TestProfileWriter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        LangStrings::instance().setText(
            u"Warning=Warning\r\nCANT_BACKUP=Can't backup selected profile. Continue?\r\n"
            u"CANT_WRITE_FILE=Can't open file '%s' for writing.\r\n"
            u"INVALID_VALUE='%1' is not a valid integer value\r\n"
            u"READBACK_FOUND=achievement %1: %2 expected at %3, found %4\r\n"
            u"READBACK_PAST_END=achievement %1: %2 expected at %3, past the end of the file"_s);
    }

    void saveWithoutEditsOnlyAlignsBlockFlags();
    void savesEdits();
    void backupIsOverwritten();
    void failedBackupAsks_data();
    void failedBackupAsks();
    void readOnlyProfileIsLeftUnchanged();
    void invalidPendingEditStopsTheSave();
    void shortWriteStopsTheWalk();
    void failedReadWritesNothing_data();
    void failedReadWritesNothing();
    void loadThatEndedEarlyIsSavedAsRead();
    void readBackNamesWhatIsMissing();
};

void TestProfileWriter::saveWithoutEditsOnlyAlignsBlockFlags()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    // Block flags that disagree with the flag array: shotgun's set, lift's clear.
    builder.counters[1].blockIsSet = 1;
    builder.counters[4].blockIsSet = 0;
    QCOMPARE(builder.flags[9], 0);
    QCOMPARE(builder.flags[12], 1);
    Session session(builder);
    QVERIFY(session.loaded);
    QVERIFY(session.table.locateId(17));
    QCOMPARE(session.save(), SaveResult::Saved);
    QVERIFY(session.messages.silent());
    QCOMPARE(session.table.currentRecord().id, 17);

    // Only block flags that differed from the flag array change (shotgun 1 -> 0, lift 0 -> 1).
    QByteArray expected = builder.build();
    ProfileBuilder::patchInt32(expected, builder.blockPos(1) + 108, 0);
    ProfileBuilder::patchInt32(expected, builder.blockPos(4) + 108, 1);
    QCOMPARE(session.profile.read(), expected);
    QCOMPARE(TempProfile::readFile(session.backup()), builder.build());
}

void TestProfileWriter::savesEdits()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.flags[40] = 2;
    Session session(builder);
    auto& table = session.table;
    QVERIFY(table.locateId(2)); // flag-only, ticked off
    table.setField(AchievementTable::IsSet, 0);
    QVERIFY(table.locateId(12)); // counter, ticked off
    table.setField(AchievementTable::IsSet, 0);
    QVERIFY(table.locateId(9)); // counter: new value, ticked on
    QVERIFY(table.setData(table.index(table.currentRow(), AchievementTable::Value), u"149"_s));
    table.setField(AchievementTable::IsSet, 1);
    QVERIFY(table.locateId(10)); // an emptied counter is written as 0
    QVERIFY(table.setData(table.index(table.currentRow(), AchievementTable::Value), QString()));
    QVERIFY(table.locateId(40)); // a flag of 2 is written back as it is

    QCOMPARE(session.save(), SaveResult::Saved);
    const QByteArray saved = session.profile.read();
    QCOMPARE(saved, expectedAfterSave(builder, table));
    QCOMPARE(ProfileBuilder::int32At(saved, builder.flagPos(2)), 0);
    QCOMPARE(ProfileBuilder::int32At(saved, builder.blockPos(1) + 24), 149);
    QCOMPARE(ProfileBuilder::int32At(saved, builder.blockPos(2) + 24), 0);
    QCOMPARE(ProfileBuilder::int32At(saved, builder.flagPos(40)), 2);
    QCOMPARE(saved.size(), builder.build().size());
}

void TestProfileWriter::backupIsOverwritten()
{
    Session session(ProfileBuilder::typical());
    {
        QFile old(session.backup());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    QCOMPARE(session.save(), SaveResult::Saved);
    QVERIFY(session.messages.questions.isEmpty());
    QCOMPARE(TempProfile::readFile(session.backup()), ProfileBuilder::typical().build());
}

void TestProfileWriter::failedBackupAsks_data()
{
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("cancel") << false;
    QTest::newRow("ok") << true;
}

void TestProfileWriter::failedBackupAsks()
{
    QFETCH(bool, answerOk);
    const ProfileBuilder builder = ProfileBuilder::typical();
    Session session(builder);
    // A folder in the backup's place makes the copy fail, also for root.
    QVERIFY(QDir().mkdir(session.backup()));
    QVERIFY(session.table.locateId(3));
    session.table.setField(AchievementTable::IsSet, 1);
    session.messages.answerOk = answerOk;

    QCOMPARE(session.save(), answerOk ? SaveResult::Saved : SaveResult::NeedsBackup);
    QCOMPARE(session.messages.questions, QStringList{u"Warning|Can't backup selected profile. Continue?"_s});
    QCOMPARE(session.profile.read(), answerOk ? expectedAfterSave(builder, session.table) : builder.build());
    QCOMPARE(session.table.currentRecord().id, 3);
}

void TestProfileWriter::readOnlyProfileIsLeftUnchanged()
{
    ORVANE_RUN_UNPRIVILEGED();
    const ProfileBuilder builder = ProfileBuilder::typical();
    Session session(builder);
    QVERIFY(session.table.locateId(3));
    session.table.setField(AchievementTable::IsSet, 1);

    // The backup can still be made, the profile not opened for writing.
    const ReadOnlyFile readOnly(session.profile.path());
    QVERIFY(readOnly.refusesWrites());
    QCOMPARE(session.save(), SaveResult::CannotOpen);
    QCOMPARE(
        session.messages.messages,
        QStringList{u"Can't open file '"_s + QDir::toNativeSeparators(session.profile.path()) + u"' for writing."_s});
    QVERIFY(session.messages.questions.isEmpty());
    QCOMPARE(session.profile.read(), builder.build());
    QCOMPARE(TempProfile::readFile(session.backup()), builder.build());
}

void TestProfileWriter::invalidPendingEditStopsTheSave()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    Session session(builder);
    // As the debug grid takes in a cell's text: what the table refuses is reported.
    session.table.setEditCommitter([&]() -> std::optional<Notice> {
        if (!session.table.setData(session.table.index(session.table.currentRow(), AchievementTable::Value),
                                   u"12abc"_s))
            return Notice::invalidValue(u"12abc"_s);
        return std::nullopt;
    });
    QCOMPARE(session.save(), SaveResult::InvalidEdit);
    QCOMPARE(session.messages.errors, QStringList{u"'12abc' is not a valid integer value"_s});
    QVERIFY(!QFile::exists(session.backup()));
    QCOMPARE(session.profile.read(), builder.build());
    QVERIFY(!session.table.notificationsSuspended());
}

void TestProfileWriter::shortWriteStopsTheWalk()
{
    Session session(ProfileBuilder::typical());
    QByteArray bytes = session.profile.read();
    const QByteArray original = bytes;
    // Room for the flags of records 0 and 1 and a few more bytes: the writes stop at the flag of
    // record 2, whose write came up short, and every byte written is put back.
    FailingDevice device(&bytes, 4 + 4 + 2);
    QVERIFY(device.open(QIODevice::ReadWrite));
    const std::vector<FileWrite> writes = ProfileWriter::writesOf(session.table);
    qsizetype failedAt = -1;
    QCOMPARE(SafePatch::writeAll(device, writes, &failedAt), SafePatchResult::Outcome::WriteFailed);
    QCOMPARE(ProfileWriter::rowOfWrite(session.table, failedAt), 2);
    QCOMPARE(session.table.record(2).id, 2);
    QCOMPARE(writes[static_cast<size_t>(failedAt)].position, *session.table.record(2).fPos);
    QCOMPARE(bytes, original);
}

void TestProfileWriter::failedReadWritesNothing_data()
{
    QTest::addColumn<qint64>("readBudget");
    QTest::newRow("first read fails") << qint64{0};
    QTest::newRow("a later read fails") << qint64{12};
}

void TestProfileWriter::failedReadWritesNothing()
{
    QFETCH(qint64, readBudget);
    Session session(ProfileBuilder::typical());
    QVERIFY(session.table.locateId(5));
    session.table.setField(AchievementTable::IsSet, 0);
    QByteArray bytes = session.profile.read();
    const QByteArray original = bytes;
    // The bytes a failed save would put back are read before the first write; without them
    // nothing may be written.
    FailingDevice device(&bytes, std::numeric_limits<qint64>::max(), readBudget);
    QVERIFY(device.open(QIODevice::ReadWrite));
    QCOMPARE(SafePatch::writeAll(device, ProfileWriter::writesOf(session.table)),
             SafePatchResult::Outcome::WriteFailed);
    QCOMPARE(device.writesAsked(), 0);
    QCOMPARE(bytes, original);
    // Working out the writes moves no current record.
    QCOMPARE(session.table.currentRecord().id, 5);
}

void TestProfileWriter::loadThatEndedEarlyIsSavedAsRead()
{
    // The file ends inside the flag of achievement 20: the counters and the flags of 0 to 19
    // are read, the rest of the flag array is cut off.
    const ProfileBuilder builder = ProfileBuilder::typical();
    const QByteArray cut = builder.build().left(builder.flagPos(20) + 2);
    TempProfile profile(cut);
    AchievementTable table;
    RecordingMessages messages;
    ProfileDocument document(table);
    QCOMPARE(messages.take(document.load(profile.path())), LoadResult::Damaged);
    QCOMPARE(table.recordCount(), 21 + 8);
    QVERIFY(table.locateId(9));
    table.setField(AchievementTable::Value, 777);

    QCOMPARE(messages.take(document.save()), SaveResult::Saved);
    // The kept records are written back, and nothing else: the counter blocks of achievements
    // whose flag was read take that flag; the blocks of the others keep their own.
    QByteArray expected = cut;
    for (int i = 0; i < 21; ++i) {
        const qint32 id = builder.counters[static_cast<size_t>(i)].id;
        if (id < 20)
            ProfileBuilder::patchInt32(expected, builder.blockPos(i) + ProfileReader::IsSetOffset,
                                       builder.flags[static_cast<size_t>(id)]);
    }
    ProfileBuilder::patchInt32(expected, builder.blockPos(1) + ProfileReader::ValueOffset, 777);
    QCOMPARE(profile.read(), expected);
    QCOMPARE(TempProfile::readFile(SideCopies::backupPath(profile.path())), cut);
}

void TestProfileWriter::readBackNamesWhatIsMissing()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    Session session(builder);
    QVERIFY(session.table.locateId(9));
    QVERIFY(session.table.setData(session.table.index(session.table.currentRow(), AchievementTable::Value), u"150"_s));
    QCOMPARE(session.save(), SaveResult::Saved);
    QVERIFY(!session.document.readBack());

    // Another program puts the old value back, then cuts the file short behind the flags of 44.
    QByteArray changed = session.profile.read();
    ProfileBuilder::patchInt32(changed, builder.blockPos(1) + ProfileReader::ValueOffset, 13);
    session.profile.write(changed.left(builder.flagPos(45)));
    const std::optional<Notice> unsaved = session.document.readBack();
    QVERIFY(unsaved);
    QCOMPARE(unsaved->kind(), Notice::Kind::ErrorReport);
    QCOMPARE(unsaved->key(), u"READBACK_FAILED"_s);
    QCOMPARE(unsaved->arguments(),
             (QStringList{QDir::toNativeSeparators(session.profile.path()),
                          u"achievement 9: 150 expected at %1, found 13; "
                          u"achievement 45: %2 expected at %3, past the end of the file"_s.arg(builder.blockPos(1) + 24)
                              .arg(builder.flags[45])
                              .arg(builder.flagPos(45))}));
    // A file that cannot be read back says so in the program's words, not the system's.
    QFile::remove(session.profile.path());
    const std::optional<Notice> unreadable = session.document.readBack();
    QVERIFY(unreadable);
    QCOMPARE(unreadable->kind(), Notice::Kind::ErrorReport);
    QCOMPARE(unreadable->key(), u"READBACK_CANT_READ"_s);
    QCOMPARE(unreadable->arguments(), QStringList{QDir::toNativeSeparators(session.profile.path())});
}

QTEST_GUILESS_MAIN(TestProfileWriter)
#include "TestProfileWriter.moc"
