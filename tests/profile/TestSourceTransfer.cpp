#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "profile/ProfileDump.h"
#include "profile/ProfileLoader.h"
#include "profile/SourceTransfer.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Change = PendingChanges::Change;
using Kind = SourceTransfer::Kind;

// Test rows are stored as QVariant, which needs these types registered. The macros have to stand
// at global scope, ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(SourceTransfer::Kind)
Q_DECLARE_METATYPE(SourceTransfer::Merge)
Q_DECLARE_METATYPE(std::vector<PendingChanges::Change>)

namespace {

// The typical profile with 3 achieved, 8 not, and Shotgun Expert's counter (9) at its target;
// with `anotherPlayer` a longer preamble moves every counter and flag.
QByteArray otherState(bool anotherPlayer)
{
    // Flags are indexed by achievement id, but counters by their position: counters[1] belongs to
    // achievement 9, as the expected change from 13 to 150 shows.
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.flags[3] = 1;
    builder.flags[8] = 0;
    builder.counters[1].value = 150;
    if (anotherPlayer)
        builder.preamble = ProfileBuilder::strings({"ProfileHeader", "Version", "", "AnotherPlayerWithALongerName"});
    return builder.build();
}

void load(const QString& path, AchievementTable& table)
{
    RecordingMessages messages;
    QCOMPARE(messages.take(ProfileLoader(table).LoadFile(path)), LoadResult::Loaded);
}

// A dump as `show --json` writes it of the profile in `bytes`.
QByteArray dumpOf(const QByteArray& bytes)
{
    const TempProfile profile(bytes);
    AchievementTable table;
    load(profile.path(), table);
    return ProfileDump::write(table, profile.path(), u"English"_s);
}

// Wraps an entry array in the outer object, so "[]" gives {"profile": "x", "language": "English",
// "achievements": []}. The profile name "x" matches no opened file, yet such a dump is accepted as
// a source.
QByteArray dump(const char* achievements)
{
    return QByteArray(R"({"profile": "x", "language": "English", "achievements": )") + achievements + '}';
}

} // namespace

class TestSourceTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguagePack::loadLanguage(u"English"_s); }

    // Reading a source leaves the table alone and lists exactly what taking it then changes.
    void previewIsWhatTakingChanges_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("source");
        // A copy of the open profile must keep its layout, so this row uses the unchanged
        // preamble. The other rows may differ in layout because they are read as any file.
        QTest::newRow("backup") << Kind::CopyOfOpen << otherState(false);
        QTest::newRow("another player's profile") << Kind::AnyFile << otherState(true);
        QTest::newRow("dump") << Kind::AnyFile << dumpOf(otherState(true));
        // Entries come as 8, 3, 9 while the changes are expected in id order. A null value is
        // accepted for achievement 3, which has no counter, and achievements left out of the dump
        // stay as they are.
        QTest::newRow("dump with blanks and only some entries")
            << Kind::AnyFile << "\r\n " + dump(R"([{"id": 8, "isSet": 0}, {"id": 3, "isSet": 1, "value": null},
                                                  {"id": 9, "isSet": 0, "value": 150}])");
    }

    void previewIsWhatTakingChanges()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, source);
        const TempProfile profile(ProfileBuilder::typical().build());
        const QString path = profile.path() + u".source"_s;
        TempProfile::writeFile(path, source);
        AchievementTable table;
        load(profile.path(), table);
        const PendingChanges::Snapshot loaded = PendingChanges::snapshot(table);

        const SourceTransfer transfer(path, table, kind);
        QVERIFY2(transfer.usable(), qPrintable(transfer.refusal() ? transfer.refusal()->text() : QString()));
        QCOMPARE(PendingChanges::list(loaded, table), std::vector<Change>{});
        const std::vector<Change> expected{
            {3, AchievementTable::IsSet, 0, 1},
            {8, AchievementTable::IsSet, 1, 0},
            {9, AchievementTable::Value, 13, 150},
        };
        QCOMPARE(transfer.changes(), expected);

        QVERIFY(!transfer.takeInto(table));
        QCOMPARE(PendingChanges::list(loaded, table), expected);
    }

    // Adding what is missing ticks what the source has achieved and raises counters to the source's,
    // but unticks nothing and lowers nothing; making it the same takes every value as it is.
    void twoWaysToTake_data()
    {
        QTest::addColumn<SourceTransfer::Merge>("merge");
        QTest::addColumn<std::vector<Change>>("expected");
        // Of the four differences, 8 going from 1 to 0 and 10 going from 203 to 7 would take
        // something away, so only 3 and 9 remain.
        QTest::newRow("add what is missing")
            << SourceTransfer::Merge::AddMissing
            << std::vector<Change>{{3, AchievementTable::IsSet, 0, 1}, {9, AchievementTable::Value, 13, 150}};
        QTest::newRow("make it the same") << SourceTransfer::Merge::MakeSame
                                          << std::vector<Change>{{3, AchievementTable::IsSet, 0, 1},
                                                                 {8, AchievementTable::IsSet, 1, 0},
                                                                 {9, AchievementTable::Value, 13, 150},
                                                                 {10, AchievementTable::Value, 203, 7}};
    }

    void twoWaysToTake()
    {
        QFETCH(SourceTransfer::Merge, merge);
        QFETCH(std::vector<Change>, expected);
        const TempProfile profile(ProfileBuilder::typical().build());
        const QString path = profile.path() + u".source"_s;
        ProfileBuilder source = ProfileBuilder::typical();
        source.flags[3] = 1;
        source.flags[8] = 0;
        source.counters[1].value = 150;
        source.counters[2].value = 7;
        TempProfile::writeFile(path, source.build());
        AchievementTable table;
        load(profile.path(), table);
        const PendingChanges::Snapshot loaded = PendingChanges::snapshot(table);

        const SourceTransfer transfer(path, table, Kind::AnyFile, merge);
        QCOMPARE(transfer.changes(), expected);
        QVERIFY(!transfer.takeInto(table));
        QCOMPARE(PendingChanges::list(loaded, table), expected);
    }

    // An unusable source changes nothing, now or when taken, and says why in the chosen language.
    void refusedSourceChangesNothing_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("source"); // none when null
        QTest::addColumn<QString>("english");   // %1 stands for the source's path

        // A null array means no file is written at all; an empty but non-null one would create an
        // empty file and test something else.
        QTest::newRow("no backup") << Kind::CopyOfOpen << QByteArray() << u"there is no '%1'"_s;
        QTest::newRow("backup of another profile")
            << Kind::CopyOfOpen << otherState(true)
            << u"'%1' belongs to another profile: its counters, targets or positions differ from this one's"_s;
        // The entry for 8 is valid and comes first, yet it must not be applied: one bad entry
        // refuses the whole source.
        QTest::newRow("counter for a flag-only achievement")
            << Kind::AnyFile << dump(R"([{"id": 8, "isSet": 0}, {"id": 3, "isSet": 1, "value": 5}])")
            << u"'%1' gives a counter value to achievement 3, which has no counter in the profile"_s;
        QTest::newRow("unknown key of an entry")
            << Kind::AnyFile << dump(R"([{"id": 3, "isSet": 1, "achieved": true}])")
            << u"'%1' is not a dump of 'show --json': entry 1 of \"achievements\" has the unknown key \"achieved\""_s;
        // 2147483648 is 2^31, one more than a signed 32-bit integer can hold. Entries are counted
        // from 1 in the message, so the second is entry 2.
        QTest::newRow("flag beyond 32 bits")
            << Kind::AnyFile << dump(R"([{"id": 3, "isSet": 1}, {"id": 8, "isSet": 2147483648}])")
            << u"'%1' is not a dump of 'show --json': entry 2 of \"achievements\": \"isSet\" is 2147483648, "
               u"not a 32-bit integer"_s;
    }

    void refusedSourceChangesNothing()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, source);
        QFETCH(QString, english);
        const TempProfile profile(ProfileBuilder::typical().build());
        // A path that holds a placeholder of its own stays as it is in the message.
        const QString path = profile.dir() + u"/100%2 done.backup"_s;
        if (!source.isNull())
            TempProfile::writeFile(path, source);
        AchievementTable table;
        load(profile.path(), table);
        const PendingChanges::Snapshot loaded = PendingChanges::snapshot(table);

        const SourceTransfer transfer(path, table, kind);
        QVERIFY(!transfer.usable());
        QVERIFY(transfer.changes().empty());
        QVERIFY(transfer.refusal());
        QCOMPARE(transfer.refusal()->text(), english.arg(path));
        QCOMPARE(transfer.takeInto(table), transfer.refusal());
        QCOMPARE(PendingChanges::list(loaded, table), std::vector<Change>{});

        LanguagePack::loadLanguage(u"Russian"_s);
        const QString russian = transfer.refusal()->text();
        LanguagePack::loadLanguage(u"English"_s);
        QVERIFY2(russian.contains(path) && !russian.contains(u'#') && russian != english.arg(path),
                 qPrintable(russian));
    }

    // Each %n takes its own argument, wherever a language puts it; a text without the key says so.
    void reasonTakesArgumentsByNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The first argument itself contains %2. Filling in one argument after the other would
        // turn "a%2b holds %2" into "a3b holds 3", so both must be replaced in one pass.
        QTest::newRow("in order") << u"K=%1 holds %2"_s << u"a%2b holds 3"_s;
        QTest::newRow("turned round") << u"K=%2: %1, %1"_s << u"3: a%2b, a%2b"_s;
        // %3 has no argument and stays. %10 is read as number ten, not as %1 followed by 0, which
        // would give "a%2b0%".
        QTest::newRow("more than given") << u"K=%1 %3 %10%"_s << u"a%2b %3 %10%"_s;
        QTest::newRow("no such key") << u"L=%1"_s << u"#K#"_s;
    }

    void reasonTakesArgumentsByNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        LangStrings::instance().setText(text);
        const QString shown = Notice::message(u"K"_s, {u"a%2b"_s, u"3"_s}).text();
        LanguagePack::loadLanguage(u"English"_s);
        QCOMPARE(shown, expected);
    }
};

// Q_OBJECT is used in a .cpp file, so the generated moc code is included here, after the class it
// needs to see.
QTEST_GUILESS_MAIN(TestSourceTransfer)
#include "TestSourceTransfer.moc"
