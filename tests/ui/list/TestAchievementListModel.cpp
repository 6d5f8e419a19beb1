#include "lang/LangStrings.h"
#include "profile/AchievementTable.h"
#include "ui/list/AchievementListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

AchievementRecord withId(qint32 id, std::optional<qint32> isSet)
{
    AchievementRecord record;
    record.id = id;
    record.isSet = isSet;
    return record;
}

// Achievements 0 to 45 with the flags given, 0 for the others; row 24 has a blank name.
void fill(AchievementTable& table, const QHash<int, std::optional<qint32>>& flags = {})
{
    // Clearing first keeps a second fill from adding duplicate IDs, of which the model would heed
    // only the first.
    table.empty();
    for (int id = 0; id < 46; ++id)
        table.appendValues(withId(id, flags.value(id, 0)));
}

Qt::CheckState tick(const AchievementListModel& list, int row)
{
    return list.index(row).data(Qt::CheckStateRole).value<Qt::CheckState>();
}

} // namespace

class TestAchievementListModel : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void rowsFollowTheTable();
    void rowsKeepWhatTheyShowedWithoutRecords();
    void languageSwitchRetextsWithoutReset();
    void toggleIsOnlyAsked();
};

void TestAchievementListModel::init()
{
    // Runs before each test function, which undoes the text left by the language switch test. Row
    // 24 needs its blank name here to be disabled, and ID 7 is left out so that its row shows the
    // placeholder #7.Name#.
    LangStrings::instance().setText(u"8.Name=Pistol Expert\r\n24.Name= \r\n9.Name=Shotgun Expert\r\n"_s);
}

void TestAchievementListModel::rowsFollowTheTable()
{
    AchievementTable table;
    AchievementListModel list(table);
    // The tester listens to the model's signals and reports a breach of the item model contract as
    // a failure of this test.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(table, {{5, 1}, {40, 2}, {41, std::nullopt}});
    // IDs outside 0-45 have no row; of two records of one ID the first is the achievement.
    table.appendValues(withId(46, 1));
    table.appendValues(withId(-1, 1));
    // Flag 1 here must lose to the 0 that fill() gave ID 6, so row 6 stays unticked below.
    table.appendValues(withId(6, 1));
    QCOMPARE(list.rowCount(), 0);
    list.update();

    QCOMPARE(list.rowCount(), 46);
    QCOMPARE(list.index(8).data().toString(), u"Pistol Expert"_s);
    QCOMPARE(list.index(7).data().toString(), u"#7.Name#"_s);
    QCOMPARE(tick(list, 5), Qt::Checked);
    // A flag other than 0 counts as set, so 2 ticks the row, while a record with no flag at all
    // leaves it unticked.
    QCOMPARE(tick(list, 40), Qt::Checked);
    QCOMPARE(tick(list, 41), Qt::Unchecked);
    QCOMPARE(tick(list, 6), Qt::Unchecked);
    QVERIFY(!list.isEnabledRow(24));
    QCOMPARE(list.flags(list.index(24)), Qt::NoItemFlags);
    QVERIFY(list.flags(list.index(23)).testFlag(Qt::ItemIsUserCheckable));

    // A changed flag reaches its row alone.
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    // Makes the record with ID 9 the current one, which setField() then writes to.
    QVERIFY(table.locateId(9));
    table.setField(AchievementTable::IsSet, 3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 9);
    QCOMPARE(changed[0][1].toModelIndex().row(), 9);
    QCOMPARE(tick(list, 9), Qt::Checked);
}

void TestAchievementListModel::rowsKeepWhatTheyShowedWithoutRecords()
{
    AchievementTable table;
    AchievementListModel list(table);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(table, {{9, 1}});
    list.update();
    // Ticked after the load, then a load that finds no file.
    QVERIFY(table.locateId(5));
    table.setField(AchievementTable::IsSet, 1);
    table.empty();

    QCOMPARE(list.rowCount(), 46);
    QCOMPARE(tick(list, 5), Qt::Checked);
    QCOMPARE(tick(list, 9), Qt::Checked);
    QCOMPARE(list.index(8).data().toString(), u"Pistol Expert"_s);
    QVERIFY(!list.isEnabledRow(24));

    // A load that ends early: the rows it read show the new load, and every other row says it is
    // not in that profile, unticked and disabled: no row shows the profile before.
    table.appendValues(withId(9, 0));
    list.update();
    QCOMPARE(tick(list, 9), Qt::Unchecked);
    QCOMPARE(list.rowCount(), 46);
    for (int id = 0; id < list.rowCount(); ++id) {
        if (id == 9)
            continue;
        QCOMPARE(tick(list, id), Qt::Unchecked);
        QVERIFY(!list.isEnabledRow(id));
        QCOMPARE(list.index(id).data().toString(), GetString(u"NOT_IN_PROFILE"));
    }
    QVERIFY(list.isEnabledRow(9));
}

void TestAchievementListModel::languageSwitchRetextsWithoutReset()
{
    AchievementTable table;
    AchievementListModel list(table);
    fill(table, {{8, 1}});
    list.update();
    // The spies start after the first update(), so the signals that created the rows are not
    // counted.
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);

    LangStrings::instance().setText(u"8.Name=Эксперт по пистолетам\r\n"_s);
    list.update();
    table.refresh();
    QCOMPARE(list.index(8).data().toString(), u"Эксперт по пистолетам"_s);
    QCOMPARE(tick(list, 8), Qt::Checked);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 0);
    // Decided when the row was made, and kept.
    QVERIFY(!list.isEnabledRow(24));
}

void TestAchievementListModel::toggleIsOnlyAsked()
{
    AchievementTable table;
    AchievementListModel list(table);
    fill(table);
    list.update();
    QSignalSpy asked(&list, &AchievementListModel::toggleRequested);

    // True means only that the request was sent: the signal carries row 7, while the record's flag
    // is still 0 at the end. The two refused calls, on a disabled row and with another role, must
    // emit nothing, hence a count of 1.
    QVERIFY(list.setData(list.index(7), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!list.setData(list.index(24), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!list.setData(list.index(7), u"text"_s, Qt::EditRole));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0][0].toInt(), 7);
    QCOMPARE(table.record(7).isSet, 0);
}

QTEST_GUILESS_MAIN(TestAchievementListModel)
#include "TestAchievementListModel.moc"
