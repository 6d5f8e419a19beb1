#include "lang/LangStrings.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileLoader.h"
#include "profile/ProfileReader.h"
#include "profile/ProfileWriter.h"
#include "storage/LockedFile.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/SpecialFiles.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QMap>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where each range starts, in order: the fields a save writes are all 32 bits wide.
QList<qint64> starts(const std::vector<ByteRange>& ranges)
{
    QList<qint64> result;
    for (const ByteRange& range : ranges) {
        if (range.size != 4)
            return {-1};
        result.append(range.start);
    }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

// endsEarly_data passes the expected LoadResult through a data column.
Q_DECLARE_METATYPE(LoadResult)

class TestProfileReader : public QObject
{
    Q_OBJECT

private slots:
    // Without texts a message shows its key between # signs, as in "#NOT_A_PROFILE#". Clearing
    // before each test also keeps texts set by one test out of the next.
    void init() { LangStrings::instance().clear(); }

    void readsRecordsInFileOrder();
    void loadsTypicalProfile();
    void anchorPosition_data();
    void anchorPosition();
    void endsEarly_data();
    void endsEarly();
    void everyPrefix();
    void longCounterName_data();
    void longCounterName();
    void duplicateAndOutOfRangeIds();
    void firstFlagFindsTheCurrentRecordFirst();
    void cannotOpen_data();
    void cannotOpen();
    void messageTakesPathVerbatim();
    void reloadKeepsCurrentAchievement();
    void failedReloadKeepsNoRecords();
};

void TestProfileReader::readsRecordsInFileOrder()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.flags[40] = 2;
    builder.counters[1].blockIsSet = 1;
    const QByteArray bytes = builder.build();
    TempProfile profile(bytes);

    const ProfileRead read = ProfileReader().readFile(profile.path());
    QCOMPARE(read.result, LoadResult::Loaded);
    QCOMPARE(read.records.counters.size(), size_t(21));
    for (int i = 0; i < 21; ++i) {
        const CounterRecord& counter = read.records.counters[size_t(i)];
        const ProfileBuilder::Counter& built = builder.counters[size_t(i)];
        QCOMPARE(counter.name, QString::fromLatin1(built.name));
        QCOMPARE(counter.id, built.id);
        QCOMPARE(counter.value, built.value);
        QCOMPARE(counter.requiredValue, built.requiredValue);
        // The block's own flag, as it stands; the load lets the flag array override it.
        QCOMPARE(counter.isSet, built.blockIsSet);
        QCOMPARE(counter.blockPos, builder.blockPos(i));
    }
    QCOMPARE(read.records.flags.size(), size_t(46));
    for (int n = 0; n < 46; ++n) {
        QCOMPARE(read.records.flags[size_t(n)].value, builder.flags[size_t(n)]);
        QCOMPARE(read.records.flags[size_t(n)].pos, builder.flagPos(n));
    }
    QVERIFY(read.fingerprint.isValid());
    QCOMPARE(read.fingerprint.stamp.size, bytes.size());
    QVERIFY(read.fingerprint.hasDigest);

    // From memory the records are the same, and there is no file to fingerprint.
    const ProfileRead fromMemory = ProfileReader().readBytes(bytes);
    QCOMPARE(fromMemory.result, LoadResult::Loaded);
    QCOMPARE(ProfileFormat::writtenRanges(fromMemory.records).size(), size_t(21 * 2 + 46));
    QVERIFY(!fromMemory.fingerprint.isValid());
    for (size_t i = 0; i < 21; ++i)
        QCOMPARE(fromMemory.records.counters[i].blockPos, read.records.counters[i].blockPos);
}

void TestProfileReader::loadsTypicalProfile()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.flags[40] = 2;
    // A block whose own flag disagrees with the flag array.
    builder.counters[1].blockIsSet = 1;
    TempProfile profile(builder.build());
    AchievementTable table;
    RecordingMessages messages;
    int refreshes = 0;
    ProfileLoader reader(table);

    QCOMPARE(messages.take(reader.LoadFile(profile.path(), [&] { ++refreshes; })), LoadResult::Loaded);
    QVERIFY(messages.silent());
    QCOMPARE(refreshes, 1);
    QCOMPARE(table.recordCount(), 46);
    QVERIFY(!table.notificationsSuspended());

    int counters = 0;
    for (int row = 0; row < 46; ++row) {
        const AchievementRecord& record = table.record(row);
        QCOMPARE(record.id, row);
        QCOMPARE(record.fPos, builder.flagPos(row));
        // The flag array decides, not the block's own flag.
        QCOMPARE(record.isSet, builder.flags[static_cast<size_t>(row)]);
        if (!record.cPos) {
            QVERIFY(!record.name && !record.value && !record.requiredValue);
            continue;
        }
        ++counters;
        const auto it = std::find_if(builder.counters.begin(), builder.counters.end(),
                                     [row](const auto& c) { return c.id == row; });
        const int index = static_cast<int>(it - builder.counters.begin());
        QCOMPARE(record.cPos, builder.blockPos(index));
        QCOMPARE(record.name, QString::fromLatin1(it->name));
        QCOMPARE(record.value, it->value);
        QCOMPARE(record.requiredValue, it->requiredValue);
    }
    QCOMPARE(counters, 21);
    QCOMPARE(table.record(40).isSet, 2); // kept as read
    // The first counter record read is the anchor.
    QCOMPARE(table.record(builder.counters[0].id).cPos, builder.blockPos(0));
    QCOMPARE(table.record(builder.counters[0].id).name, u"PistolKills"_s);
    // The first load since start leaves the last flag's achievement current.
    QCOMPARE(table.currentRecord().id, 45);
}

void TestProfileReader::anchorPosition_data()
{
    QTest::addColumn<QByteArray>("preamble");

    // The run has no closing zero, so the anchor directly continues it. It is found only because a
    // piece ends at byte 256 and the next one starts with the anchor.
    const QByteArray run256(256, 'A');
    QTest::newRow("at the start") << QByteArray();
    QTest::newRow("after strings") << ProfileBuilder::strings({"Header", "", "x"});
    // Strings that contain the anchor at their end or at their start are not the anchor and must
    // be passed over.
    QTest::newRow("after a longer name") << ProfileBuilder::strings({"xxPistolKills", "PistolKillsX"});
    QTest::newRow("after long runs") << ProfileBuilder::strings({QByteArray(1000, 'B'), QByteArray(300, 'C')});
    // A string handed over in 256-byte pieces can end in the anchor.
    QTest::newRow("256-byte multiple before it") << run256;
    QTest::newRow("512-byte multiple before it") << run256 + run256;
    // 200000 bytes are 781 pieces of 256 with 64 bytes left over, so here a closing zero is needed
    // to end the string before the anchor.
    QTest::newRow("large preamble") << QByteArray(200000, 'D') + '\0';
}

void TestProfileReader::anchorPosition()
{
    QFETCH(QByteArray, preamble);
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.preamble = preamble;
    TempProfile profile(builder.build());
    AchievementTable table;
    RecordingMessages messages;

    QCOMPARE(messages.take(ProfileLoader(table).LoadFile(profile.path())), LoadResult::Loaded);
    QVERIFY(table.locateId(8));
    QCOMPARE(table.currentRecord().cPos, builder.anchorPos() + 12);
    QCOMPARE(table.record(45).fPos, builder.flagPos(45));
}

void TestProfileReader::endsEarly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LoadResult>("result");
    QTest::addColumn<int>("records");

    const ProfileBuilder builder = ProfileBuilder::typical();
    const QByteArray full = builder.build();
    QTest::newRow("empty file") << QByteArray() << LoadResult::NotAProfile << 0;
    QTest::newRow("no anchor") << ProfileBuilder::strings({"a", "b", "xxPistolKills"}) << LoadResult::NotAProfile << 0;
    // All the letters of the anchor are there, but without its zero the string is not complete and
    // does not count.
    QTest::newRow("anchor unterminated") << builder.preamble + "PistolKills" << LoadResult::NotAProfile << 0;
    // Cuts off the end of the fifth name, with four counters read whole. Running out inside a name
    // gives NotAProfile, while running out inside a block or a flag gives Damaged.
    QTest::newRow("inside the fifth name") << full.left(builder.blockPos(4) - 3) << LoadResult::NotAProfile << 4;
    QTest::newRow("inside the first block") << full.left(builder.blockPos(0) + 100) << LoadResult::Damaged << 0;
    QTest::newRow("inside the last block") << full.left(builder.blockPos(20) + 175) << LoadResult::Damaged << 20;
    // Flags 0 to 9 are whole and flag 10 is cut after two of its four bytes. Of those ten IDs, 8
    // and 9 already have counter records, so eight flag-only records join the 21 counters.
    QTest::newRow("inside the flags") << full.left(builder.flagPos(10) + 2) << LoadResult::Damaged << 21 + 8;
    // Nothing behind the last flag is needed for a complete load.
    QTest::newRow("flags complete") << full.left(builder.flagsEnd()) << LoadResult::Loaded << 46;
}

void TestProfileReader::endsEarly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LoadResult, result);
    QFETCH(int, records);

    TempProfile profile(bytes);
    AchievementTable table;
    RecordingMessages messages;
    int refreshes = 0;
    QCOMPARE(messages.take(ProfileLoader(table).LoadFile(profile.path(), [&] { ++refreshes; })), result);
    QCOMPARE(table.recordCount(), records);
    QVERIFY(table.isActive());
    QVERIFY(!table.notificationsSuspended());

    // Only a complete load refreshes; what was read so far stays, the last record current.
    QCOMPARE(refreshes, result == LoadResult::Loaded ? 1 : 0);
    if (result == LoadResult::NotAProfile)
        QCOMPARE(messages.messages, QStringList{u"#NOT_A_PROFILE#"_s});
    if (result == LoadResult::Damaged)
        QCOMPARE(messages.errors, QStringList{u"Unknown error. Cant load file!"_s});
    if (result == LoadResult::NotAProfile && records > 0)
        QCOMPARE(table.currentRow(), records - 1);

    // The file was closed: it can be locked again at once.
    LockedFile again;
    QVERIFY(again.open(profile.path(), LockedFile::Mode::ReadWrite));
}

void TestProfileReader::everyPrefix()
{
    // Every length from an empty file to the whole profile, each against what the layout says a
    // load must do there: records appended so far, and how the load ends.
    const ProfileBuilder builder = ProfileBuilder::typical();
    const QByteArray full = builder.build();
    const qint64 anchorEnd = builder.anchorPos() + ProfileReader::anchorName().size() + 1;
    const auto isCounterId = [&](int id) {
        return std::any_of(builder.counters.begin(), builder.counters.end(),
                           [id](const auto& c) { return c.id == id; });
    };

    AchievementTable table;
    RecordingMessages messages;
    ProfileLoader reader(table);
    QMap<LoadResult, int> outcomes;
    for (qint64 length = 0; length <= full.size(); ++length) {
        LoadResult expected = LoadResult::Loaded;
        int records = 0;
        if (length < anchorEnd)
            expected = LoadResult::NotAProfile;
        for (int i = 0; i < 21 && expected == LoadResult::Loaded; ++i) {
            if (length < builder.blockPos(i))
                expected = LoadResult::NotAProfile; // inside the counter's name
            else if (length < builder.blockPos(i) + ProfileReader::BlockSize)
                expected = LoadResult::Damaged;
            else
                ++records;
        }
        for (int n = 0; n < 46 && expected == LoadResult::Loaded; ++n) {
            if (length < builder.flagPos(n) + 4)
                expected = LoadResult::Damaged;
            else if (!isCounterId(n))
                ++records;
        }

        messages = RecordingMessages();
        const QByteArrayView prefix = QByteArrayView(full).first(length);
        const LoadResult result = messages.take(reader.LoadBytes(prefix, u"prefix"_s));
        QCOMPARE(result, expected);
        QCOMPARE(table.recordCount(), records);
        QCOMPARE(messages.messages.size(), expected == LoadResult::NotAProfile ? 1 : 0);
        QCOMPARE(messages.errors.size(), expected == LoadResult::Damaged ? 1 : 0);
        ++outcomes[result];

        // The check of which bytes a journal may write knows the file only when it loads whole,
        // and then allows just the fields a save of the loaded table writes.
        const WritableRanges allowed = ProfileFormat::writtenRanges(prefix);
        QCOMPARE(allowed.has_value(), result == LoadResult::Loaded);
        if (allowed)
            QCOMPARE(starts(*allowed), starts(ProfileWriter::writtenRanges(table)));
    }
    qInfo("%lld prefixes: %d not a profile, %d damaged, %d loaded", static_cast<long long>(full.size() + 1),
          outcomes.value(LoadResult::NotAProfile), outcomes.value(LoadResult::Damaged),
          outcomes.value(LoadResult::Loaded));
    QCOMPARE(outcomes.value(LoadResult::Loaded), full.size() - builder.flagsEnd() + 1);
}

void TestProfileReader::longCounterName_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("terminated");
    QTest::addColumn<bool>("loads");

    // Without its zero the 256-byte name is followed by its block, and the profile reads whole.
    QTest::newRow("256 bytes, block right behind") << 256 << false << true;
    // The zero is byte 257 of the name, so it is taken for the first byte of the block and every
    // field is read one byte too early.
    QTest::newRow("256 bytes and the zero") << 256 << true << false;
    // The 44 characters left after the first 256, and the zero, are read as the start of the
    // block.
    QTest::newRow("300 bytes") << 300 << true << false;
}

void TestProfileReader::longCounterName()
{
    QFETCH(int, length);
    QFETCH(bool, terminated);
    QFETCH(bool, loads);
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.counters[1].name = QByteArray(length, 'N');
    QByteArray bytes = builder.build();
    const qint64 namePos = builder.blockPos(1) - length - 1;
    if (!terminated)
        bytes.remove(namePos + length, 1);
    TempProfile profile(bytes);
    AchievementTable table;
    RecordingMessages messages;
    const LoadResult result = messages.take(ProfileLoader(table).LoadFile(profile.path()));

    // A name comes in pieces of 256 bytes: the block starts right behind the first piece,
    // whatever the bytes there are, and the name is cut to 250 characters.
    const qint64 blockPos = namePos + 256;
    int row = 0;
    while (row < table.recordCount() && table.record(row).cPos != blockPos)
        ++row;
    QVERIFY(row < table.recordCount());
    const AchievementRecord& record = table.record(row);
    QCOMPARE(record.name, QString(250, u'N'));
    QCOMPARE(record.value, ProfileBuilder::int32At(bytes, blockPos + ProfileReader::ValueOffset));
    QCOMPARE(record.id, ProfileBuilder::int32At(bytes, blockPos + ProfileReader::IdOffset) - 1);
    if (loads) {
        QCOMPARE(result, LoadResult::Loaded);
        QCOMPARE(table.recordCount(), 46);
        QCOMPARE(record.id, 9);
        QCOMPARE(table.record(45).fPos, builder.flagPos(45) - 1);
    }
}

void TestProfileReader::duplicateAndOutOfRangeIds()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.counters[1].id = 8; // ShotgunKills carries the ID of PistolKills
    builder.counters[1].blockIsSet = 5;
    builder.counters[2].id = 46;
    builder.counters[3].id = -1;
    TempProfile profile(builder.build());
    AchievementTable table;
    RecordingMessages messages;
    QCOMPARE(messages.take(ProfileLoader(table).LoadFile(profile.path())), LoadResult::Loaded);

    // 21 counter records, and a flag-only record for each of the 28 IDs of 0-45 no counter has.
    QCOMPARE(table.recordCount(), 49);
    // The flag goes to the first record of its ID; the second keeps its block's flag and sorts
    // behind the first.
    const int pistol = table.rowOfId(8);
    QCOMPARE(table.record(pistol).cPos, builder.blockPos(0));
    QCOMPARE(table.record(pistol).isSet, builder.flags[8]);
    QCOMPARE(table.record(pistol).fPos, builder.flagPos(8));
    QCOMPARE(table.record(pistol + 1).id, 8);
    QCOMPARE(table.record(pistol + 1).cPos, builder.blockPos(1));
    QCOMPARE(table.record(pistol + 1).isSet, 5);
    QVERIFY(!table.record(pistol + 1).fPos);
    // IDs outside 0-45 get no flag and sort to the ends.
    QCOMPARE(table.record(0).id, -1);
    QCOMPARE(table.record(0).cPos, builder.blockPos(3));
    QVERIFY(!table.record(0).fPos);
    QCOMPARE(table.record(48).id, 46);
    QCOMPARE(table.record(48).cPos, builder.blockPos(2));
    QVERIFY(!table.record(48).fPos);
    // The achievements that lost their counter are flag-only.
    for (const qint32 id : {9, 10, 11}) {
        const AchievementRecord& flagOnly = table.record(table.rowOfId(id));
        QVERIFY(!flagOnly.cPos);
        QCOMPARE(flagOnly.fPos, builder.flagPos(id));
    }
}

void TestProfileReader::firstFlagFindsTheCurrentRecordFirst()
{
    // Finding a record by its ID looks at the current one first, and when the flags start the
    // current record is the last counter record: here it takes flag 0 from the earlier one.
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.counters[0].id = 0;
    builder.counters[20].id = 0;
    builder.flags[0] = 3;
    TempProfile profile(builder.build());
    AchievementTable table;
    RecordingMessages messages;
    QCOMPARE(messages.take(ProfileLoader(table).LoadFile(profile.path())), LoadResult::Loaded);

    QCOMPARE(table.record(0).id, 0);
    QCOMPARE(table.record(0).cPos, builder.blockPos(0));
    QVERIFY(!table.record(0).fPos);
    QCOMPARE(table.record(1).id, 0);
    QCOMPARE(table.record(1).cPos, builder.blockPos(20));
    QCOMPARE(table.record(1).fPos, builder.flagPos(0));
    QCOMPARE(table.record(1).isSet, 3);
}

void TestProfileReader::cannotOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing file") << u"missing"_s;
    QTest::newRow("directory in its place") << u"directory"_s;
    QTest::newRow("held by another instance") << u"locked"_s;
    QTest::newRow("held by a reader") << u"shared"_s;
    QTest::newRow("a FIFO in its place") << u"fifo"_s;
}

void TestProfileReader::cannotOpen()
{
    QFETCH(QString, how);
    TempProfile profile(ProfileBuilder::typical().build());
    LockedFile holder;
    if (how == u"missing") {
        QFile::remove(profile.path());
    } else if (how == u"directory") {
        QFile::remove(profile.path());
        QVERIFY(QDir().mkdir(profile.path()));
    } else if (how == u"fifo") {
        // Opening a FIFO for reading would wait for a writer.
        QFile::remove(profile.path());
        QString unsupported;
        const bool made = SpecialFiles::makeFifo(profile.path(), unsupported);
        if (!made && !unsupported.isEmpty())
            QSKIP(qPrintable(unsupported));
        QVERIFY(made);
    } else {
        QVERIFY(
            holder.open(profile.path(), how == u"locked" ? LockedFile::Mode::ReadWrite : LockedFile::Mode::ReadShared));
    }

    LangStrings::instance().setText(u"CANT_READ_FILE=Can't open file '%s' for reading.\r\n"
                                    u"PROFILE_IN_USE='%s' is in use by another program."_s);
    AchievementTable table;
    RecordingMessages messages;
    int refreshes = 0;
    // A file held by another program is waited for, then named as in use.
    const bool held = how == u"locked" || how == u"shared";
    ProfileLoader reader(table);
    reader.setLockWait(100);
    QCOMPARE(messages.take(reader.LoadFile(profile.path(), [&] { ++refreshes; })),
             held ? LoadResult::InUse : LoadResult::CannotOpen);
    QCOMPARE(
        messages.messages,
        QStringList{held ? u"'"_s + QDir::toNativeSeparators(profile.path()) + u"' is in use by another program."_s
                         : u"Can't open file '"_s + QDir::toNativeSeparators(profile.path()) + u"' for reading."_s});
    QVERIFY(messages.errors.isEmpty());
    QVERIFY(table.isActive());
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(!table.hasCurrent());
    QCOMPARE(refreshes, 1); // the refresh runs after a failed open
}

void TestProfileReader::messageTakesPathVerbatim()
{
    TempProfile profile(QByteArray("not a profile"), u"odd %s %1 %d name"_s);
    LangStrings::instance().setText(u"NOT_A_PROFILE='%s' is not a profile; %d %1"_s);
    AchievementTable table;
    RecordingMessages messages;
    messages.take(ProfileLoader(table).LoadFile(profile.path()));
    QCOMPARE(messages.messages,
             QStringList{u"'"_s + QDir::toNativeSeparators(profile.path()) + u"' is not a profile; %d %1"_s});
}

void TestProfileReader::reloadKeepsCurrentAchievement()
{
    TempProfile first(ProfileBuilder::typical().build());
    ProfileBuilder other = ProfileBuilder::typical();
    other.preamble = ProfileBuilder::strings({"A different", "header"});
    other.flags[9] = 1;
    TempProfile second(other.build());

    AchievementTable table;
    RecordingMessages messages;
    ProfileLoader reader(table);
    QCOMPARE(messages.take(reader.LoadFile(first.path())), LoadResult::Loaded);
    QVERIFY(table.locateId(9));
    QCOMPARE(messages.take(reader.LoadFile(second.path())), LoadResult::Loaded);
    QCOMPARE(table.currentRecord().id, 9);
    QCOMPARE(table.currentRecord().isSet, 1);
}

void TestProfileReader::failedReloadKeepsNoRecords()
{
    TempProfile profile(ProfileBuilder::typical().build());
    AchievementTable table;
    RecordingMessages messages;
    ProfileLoader reader(table);
    QCOMPARE(messages.take(reader.LoadFile(profile.path())), LoadResult::Loaded);
    QCOMPARE(messages.take(reader.LoadFile(profile.path() + u".missing"_s)), LoadResult::CannotOpen);
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(!table.locateId(5));
}

QTEST_GUILESS_MAIN(TestProfileReader)
#include "TestProfileReader.moc"
