#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "lang/Notice.h"
#include "profile/AchievementTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Leaves the value null, and lets isSet double as a tag that tells records with equal IDs apart.
AchievementRecord withId(std::optional<qint32> id, qint32 isSet = 0)
{
    AchievementRecord record;
    record.id = id;
    record.isSet = isSet;
    return record;
}

QList<std::optional<qint32>> ids(const AchievementTable& table)
{
    QList<std::optional<qint32>> result;
    for (int row = 0; row < table.recordCount(); ++row)
        result.append(table.record(row).id);
    return result;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<qint32>)

class TestAchievementTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. Without it, strings set by
    // one test would show up in the calculated columns of the next, which expect the placeholder
    // for a missing text.
    void init() { LangStrings::instance().clear(); }

    void startsInactiveAndEmpty();
    void modelShape();
    void findById();
    void sortIsStableWithNullsFirst();
    void bookmarksFollowOrderOfAdding();
    // Qt Test pairs a test with its rows by the _data suffix, so the two must be renamed together.
    void afterScrollIsRaisedByMovesOnly_data();
    void afterScrollIsRaisedByMovesOnly();
    void suspensionsNestAndRefreshOnce();
    void cursorWalkWhileSuspendedResetsNothing();
    void recorderHearsVisibleChangesOnly();
    void changesNameOnlyTheirCells_data();
    void changesNameOnlyTheirCells();
    void fieldTextAssignment_data();
    void fieldTextAssignment();
    void textIsCutAt250();
    void calculatedColumnsFollowLanguage();
    void commitPendingEditRunsCommitter();
};

void TestAchievementTable::startsInactiveAndEmpty()
{
    AchievementTable table;
    QVERIFY(!table.isActive());
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(!table.hasCurrent());
    QVERIFY(!table.locateId(0));
    // empty() also makes an inactive table active, which is why the other tests can call it as
    // their whole setup.
    table.empty();
    QVERIFY(table.isActive());
    QCOMPARE(table.rowCount(), 0);
}

void TestAchievementTable::modelShape()
{
    AchievementTable table;
    // The tester listens to the model's signals and fails the test when they contradict its
    // contents, so it is attached before the first change.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList titles{u"ID"_s,         u"internalName"_s, u"Value"_s, u"RequiredValue"_s, u"IsSet"_s,
                             u"dataOffset"_s, u"flagOffset"_s,   u"Name"_s,  u"Description"_s,   u"Tooltip"_s};
    QCOMPARE(table.columnCount(), titles.size());
    // The titles stand in column order, so moving a column means moving its title here too.
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(table.headerData(c, Qt::Horizontal).toString(), titles[c]);

    table.empty();
    AchievementRecord counter = withId(8, 1);
    counter.name = u"PistolKills"_s;
    counter.value = 12;
    table.appendValues(counter);
    table.appendValues(withId(3));
    QCOMPARE(table.data(table.index(0, AchievementTable::Value)).toInt(), 12);
    QVERIFY(table.data(table.index(1, AchievementTable::Value)).isNull());
    // The stored offset can be edited, the name looked up by ID cannot; setData() refuses the
    // latter as well, further down.
    QVERIFY(table.flags(table.index(0, AchievementTable::fPos)) & Qt::ItemIsEditable);
    QVERIFY(!(table.flags(table.index(0, AchievementTable::cName)) & Qt::ItemIsEditable));

    // The debug grid edits through setData: empty text stores null, bad text is refused.
    QVERIFY(table.setData(table.index(0, AchievementTable::Value), u""_s));
    QVERIFY(!table.record(0).value);
    QVERIFY(!table.setData(table.index(0, AchievementTable::cPos), u"12x"_s));
    QVERIFY(table.setData(table.index(0, AchievementTable::cPos), u"-7"_s));
    QCOMPARE(table.record(0).cPos, -7);
    QVERIFY(!table.setData(table.index(0, AchievementTable::cName), u"x"_s));
    table.sortById();
    QCOMPARE(ids(table), (QList<std::optional<qint32>>{3, 8}));
}

void TestAchievementTable::findById()
{
    AchievementTable table;
    table.empty();
    for (qint32 id : {4, 7, 4})
        table.appendValues(withId(id));
    table.setField(AchievementTable::IsSet, 9); // the last record, the second 4

    QVERIFY(table.locateId(4));
    // The cursor stands on row 2 after the appends. A search that began at the top would have
    // stopped at row 0 instead.
    QCOMPARE(table.currentRow(), 2); // the current record already has that ID
    // Moves off the ID 4, so that the next search cannot be met by the current record.
    QVERIFY(table.locateId(7));
    QVERIFY(table.locateId(4));
    QCOMPARE(table.currentRow(), 0); // otherwise the first from the top
    // A failed search must leave the cursor where it was, here on row 0.
    QVERIFY(!table.locateId(45));
    QCOMPARE(table.currentRow(), 0);
}

void TestAchievementTable::sortIsStableWithNullsFirst()
{
    AchievementTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.empty();
    // The lowest qint32 is written as a subtraction because 2147483648 does not fit an int
    // literal. It stands here to show that a null sorts before even the smallest number.
    const QList<std::optional<qint32>> input{5, std::nullopt, -1, 5, 0, std::nullopt, -2147483647 - 1};
    // The input position goes into isSet, where it can be read back after sorting.
    for (qsizetype i = 0; i < input.size(); ++i)
        table.appendValues(withId(input[i], static_cast<qint32>(i)));
    // A null lies at row 1, above the 0 at row 4, so the last check of this test would also fail
    // if a search for 0 stopped at a null.
    QVERIFY(table.locateId(0));
    table.sortById();

    QCOMPARE(ids(table), (QList<std::optional<qint32>>{std::nullopt, std::nullopt, -2147483647 - 1, -1, 0, 5, 5}));
    QList<qint32> order;
    for (int row = 0; row < table.recordCount(); ++row)
        order.append(*table.record(row).isSet);
    // The nulls came from positions 1 and 5 and the fives from 0 and 3: records with equal IDs
    // keep the order they had.
    QCOMPARE(order, (QList<qint32>{1, 5, 6, 2, 4, 0, 3}));
    QCOMPARE(table.currentRecord().id, 0); // the same record stays current
}

void TestAchievementTable::bookmarksFollowOrderOfAdding()
{
    AchievementTable table;
    table.gotoBookmark(2); // empty table: nothing happens
    QVERIFY(!table.hasCurrent());

    table.empty();
    for (qint32 id : {30, 10, 20})
        table.appendValues(withId(id));
    QVERIFY(table.locateId(10));
    // The mark stands for the second record added, not for row 1. After the sort, 10 is at row 0
    // and row 1 holds 20, so a mark that held a row would lead to the wrong record.
    const auto mark = table.bookmark();
    table.sortById();
    table.first();
    table.gotoBookmark(mark);
    QCOMPARE(table.currentRecord().id, 10);

    // After emptying, the numbering restarts: the second record added takes the place.
    table.empty();
    for (qint32 id : {1, 2})
        table.appendValues(withId(id));
    // The mark was taken on 10 but now leads to 2, so a bookmark must not be used across empty()
    // to find the same record.
    table.gotoBookmark(mark);
    QCOMPARE(table.currentRecord().id, 2);
    table.first();
    // A number that no record has leaves the cursor in place.
    table.gotoBookmark(99);
    QCOMPARE(table.currentRecord().id, 1);
}

void TestAchievementTable::afterScrollIsRaisedByMovesOnly_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("raised");

    QTest::newRow("first") << u"first"_s << 1;
    QTest::newRow("find to the same record") << u"find-same"_s << 1;
    QTest::newRow("failed find") << u"find-missing"_s << 0;
    QTest::newRow("append with fields") << u"append-fields"_s << 1;
    QTest::newRow("append with values") << u"append-values"_s << 0;
    QTest::newRow("edit") << u"edit"_s << 0;
    QTest::newRow("return to bookmark") << u"bookmark"_s << 1;
    QTest::newRow("sort") << u"sort"_s << 1;
    QTest::newRow("go to a row") << u"row"_s << 1;
    QTest::newRow("go to no row") << u"row-missing"_s << 0;
    QTest::newRow("while suspended") << u"suspended-first"_s << 1;
}

void TestAchievementTable::afterScrollIsRaisedByMovesOnly()
{
    QFETCH(QString, operation);
    QFETCH(int, raised);

    AchievementTable table;
    table.empty();
    table.appendValues(withId(1));
    table.appendValues(withId(2));
    QSignalSpy spy(&table, &AchievementTable::afterScroll);

    if (operation == u"first")
        table.first();
    else if (operation == u"find-same")
        table.locateId(2);
    else if (operation == u"find-missing")
        table.locateId(3);
    else if (operation == u"append-fields")
        table.appendFields(withId(3));
    else if (operation == u"append-values")
        table.appendValues(withId(3));
    else if (operation == u"edit")
        table.setField(AchievementTable::IsSet, 1);
    else if (operation == u"bookmark")
        table.gotoBookmark(1);
    else if (operation == u"sort")
        table.sortById();
    else if (operation == u"row")
        table.gotoRow(0);
    else if (operation == u"row-missing")
        table.gotoRow(2);
    else if (operation == u"suspended-first") {
        NotificationBlocker blocker(table);
        table.first();
    }
    QCOMPARE(spy.count(), raised);
    if (operation == u"row")
        QCOMPARE(table.currentRow(), 0);
}

void TestAchievementTable::suspensionsNestAndRefreshOnce()
{
    AchievementTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.empty();
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    {
        NotificationBlocker outer(table);
        {
            NotificationBlocker inner(table);
            table.appendValues(withId(1));
        }
        // The inner blocker has ended but the outer one still holds, so the record added under it
        // must not be announced yet.
        QCOMPARE(resets.count(), 0);
        table.setField(AchievementTable::IsSet, 1);
        // Even an outright refresh() has to wait; it joins the append and the edit in one reset
        // when the outer blocker ends.
        table.refresh();
    }
    QCOMPARE(resets.count(), 1);
    // The reset makes views read everything again, so separate insert or change signals for the
    // same work would be redundant.
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 0);
    QVERIFY(!table.notificationsSuspended());

    // With no blocker left, an edit is again announced at once as a change of data.
    table.setField(AchievementTable::IsSet, 0);
    QCOMPARE(changes.count(), 1);
}

void TestAchievementTable::cursorWalkWhileSuspendedResetsNothing()
{
    AchievementTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    table.empty();
    for (qint32 id : {1, 2, 3})
        table.appendValues(withId(id));
    table.gotoRow(1);
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy settled(&table, &AchievementTable::cursorSettled);

    // A save's walk: over every record and back to where it began.
    {
        NotificationBlocker blocker(table);
        const AchievementTable::Bookmark mark = table.bookmark();
        for (int row = 0; row < table.recordCount(); ++row)
            table.gotoRow(row);
        table.gotoBookmark(mark);
    }
    QCOMPARE(resets.count(), 0);
    QCOMPARE(settled.count(), 0);

    // A walk that ends elsewhere is told once; a change while suspended is one reset, which
    // tells the views all they need.
    {
        NotificationBlocker blocker(table);
        table.first();
    }
    QCOMPARE(settled.count(), 1);
    {
        NotificationBlocker blocker(table);
        table.gotoRow(2);
        table.setField(AchievementTable::IsSet, 1);
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(settled.count(), 1);
    QCOMPARE(table.record(2).isSet, 1);
}

void TestAchievementTable::recorderHearsVisibleChangesOnly()
{
    AchievementTable table;
    table.empty();
    table.appendValues(withId(1));
    QList<QList<int>> heard; // row, column, before, after
    table.setEditRecorder(
        [&](int row, AchievementTable::Column column, std::optional<qint32> before, std::optional<qint32> after) {
            // Null is noted as -1, a value this test never stores, so it can be told apart from 0.
            heard.append({row, int(column), before.value_or(-1), after.value_or(-1)});
        });

    table.setField(AchievementTable::IsSet, 1);
    // The same value again, a text column and a change the views do not see are no edits.
    table.setField(AchievementTable::IsSet, 1);
    table.setData(table.index(0, AchievementTable::Name), u"Renamed"_s);
    {
        NotificationBlocker blocker(table);
        table.setField(AchievementTable::Value, 5);
    }
    // An invalid QVariant clears the field. The recorder gets 5 as the value before, which shows
    // that the edit made under the blocker was stored although it was not reported.
    QVERIFY(table.setData(table.index(0, AchievementTable::Value), QVariant()));
    QCOMPARE(heard,
             (QList<QList<int>>{{0, int(AchievementTable::IsSet), 0, 1}, {0, int(AchievementTable::Value), 5, -1}}));
}

void TestAchievementTable::changesNameOnlyTheirCells_data()
{
    QTest::addColumn<int>("column");
    // The column ranges of the dataChanged signals, as first-last pairs.
    QTest::addColumn<QList<int>>("ranges");
    QTest::newRow("value") << int(AchievementTable::Value)
                           << QList<int>{AchievementTable::Value, AchievementTable::Value};
    QTest::newRow("flag") << int(AchievementTable::IsSet)
                          << QList<int>{AchievementTable::IsSet, AchievementTable::IsSet};
    QTest::newRow("name") << int(AchievementTable::Name) << QList<int>{AchievementTable::Name, AchievementTable::Name};
    // The three calculated texts depend on the ID, so they are announced along with it, as a
    // second range. The columns in between keep their values and stay out of both.
    QTest::newRow("ID, with the texts looked up by it")
        << int(AchievementTable::ID)
        << QList<int>{AchievementTable::ID, AchievementTable::ID, AchievementTable::cName, AchievementTable::cTooltip};
}

void TestAchievementTable::changesNameOnlyTheirCells()
{
    QFETCH(int, column);
    QFETCH(QList<int>, ranges);
    AchievementTable table;
    table.empty();
    table.appendValues(withId(1));
    table.appendValues(withId(2));
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);

    // The same 7 goes to each column tried, the text column Name included. It differs from what
    // the record holds there, so a change has to be announced.
    QVERIFY(table.setData(table.index(1, column), 7));
    QList<int> seen;
    for (const QList<QVariant>& change : changes) {
        const QModelIndex topLeft = change[0].toModelIndex();
        const QModelIndex bottomRight = change[1].toModelIndex();
        QCOMPARE(topLeft.row(), 1);
        QCOMPARE(bottomRight.row(), 1);
        seen << topLeft.column() << bottomRight.column();
    }
    // Compares number and order of the signals as well as their columns: for the ID, its own cell
    // must come first and the texts second.
    QCOMPARE(seen, ranges);
}

void TestAchievementTable::fieldTextAssignment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<std::optional<qint32>>("stored");

    QTest::newRow("number") << u"42"_s << true << std::optional<qint32>(42);
    // The lowest qint32 is accepted, while 2147483648 below is one above the highest and is
    // refused.
    QTest::newRow("signed") << u"-2147483648"_s << true << std::optional<qint32>(-2147483647 - 1);
    QTest::newRow("plus sign") << u"+7"_s << true << std::optional<qint32>(7);
    QTest::newRow("empty is null") << QString() << true << std::optional<qint32>();
    // Refused texts expect 5, the value the record had before the assignment.
    QTest::newRow("too large") << u"2147483648"_s << false << std::optional<qint32>(5);
    QTest::newRow("letters") << u"12a"_s << false << std::optional<qint32>(5);
    QTest::newRow("sign alone") << u"-"_s << false << std::optional<qint32>(5);
}

void TestAchievementTable::fieldTextAssignment()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(std::optional<qint32>, stored);

    AchievementTable table;
    table.empty();
    AchievementRecord record = withId(9);
    record.value = 5;
    table.appendValues(record);
    // What the Current field checks before it stores its text, and what the debug grid stores.
    QCOMPARE(AchievementTable::isIntegerText(text), accepted);
    QCOMPARE(table.setData(table.index(0, AchievementTable::Value), text), accepted);
    LanguagePack::loadLanguage(u"English"_s);
    QCOMPARE(Notice::invalidValue(text).text(), u"'%1' is not a valid integer value"_s.arg(text));
    QCOMPARE(Notice::invalidValue(text).kind(), Notice::Kind::ErrorReport);
    QCOMPARE(table.currentRecord().value, stored);
    QCOMPARE(table.isNull(AchievementTable::Value), !stored.has_value());
    QCOMPARE(table.fieldAsInteger(AchievementTable::Value), stored.value_or(0));
}

void TestAchievementTable::textIsCutAt250()
{
    AchievementTable table;
    table.empty();
    AchievementRecord record = withId(0);
    record.name = QString(300, u'n');
    table.appendValues(record);
    QCOMPARE(table.data(table.index(0, AchievementTable::Name)).toString().size(), 250);
    QVERIFY(table.setData(table.index(0, AchievementTable::Name), QString(251, u'x')));
    QCOMPARE(table.currentRecord().name->size(), 250);

    LangStrings::instance().setText(u"0.Name="_s + QString(400, u'y'));
    QCOMPARE(table.data(table.index(0, AchievementTable::cName)).toString().size(), 250);
}

void TestAchievementTable::calculatedColumnsFollowLanguage()
{
    AchievementTable table;
    table.empty();
    table.appendValues(withId(8));
    const QModelIndex name = table.index(0, AchievementTable::cName);
    QCOMPARE(table.data(name).toString(), u"#8.Name#"_s);
    QCOMPARE(table.data(table.index(0, AchievementTable::cTooltip)).toString(), u"#8.ToolTip#"_s);

    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    LangStrings::instance().setText(u"8.Name=Pistol Expert\r\n8.Description=Get 150 kills\r\n8.Tooltip=UNLOCKS"_s);
    table.refresh();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<QModelIndex>().column(), int(AchievementTable::cName));
    QCOMPARE(table.data(name).toString(), u"Pistol Expert"_s);
    QCOMPARE(table.data(table.index(0, AchievementTable::cDescription)).toString(), u"Get 150 kills"_s);
    QCOMPARE(table.data(table.index(0, AchievementTable::cTooltip)).toString(), u"UNLOCKS"_s);

    // A cleared ID reads as empty text, so its keys name no achievement, not achievement 0.
    LangStrings::instance().setText(u"0.Name=Medal of Honor\r\n.Name=stray"_s);
    table.setField(AchievementTable::ID, std::nullopt);
    QCOMPARE(table.data(name).toString(), u"stray"_s);
    LangStrings::instance().setText(u"0.Name=Medal of Honor"_s);
    QCOMPARE(table.data(name).toString(), u"#.Name#"_s);
}

void TestAchievementTable::commitPendingEditRunsCommitter()
{
    AchievementTable table;
    table.empty();
    table.appendValues(withId(1));
    table.appendValues(withId(2));
    int commits = 0;
    table.setEditCommitter([&] {
        ++commits;
        table.setField(AchievementTable::Value, 77);
        return std::optional<Notice>();
    });
    QVERIFY(table.locateId(1)); // a find commits the pending edit of the record it leaves
    QCOMPARE(commits, 1);
    QCOMPARE(table.record(1).value, 77);

    // While suspended the controls hold nothing to commit.
    NotificationBlocker blocker(table);
    table.locateId(2);
    QCOMPARE(commits, 1);
}

QTEST_GUILESS_MAIN(TestAchievementTable)
#include "TestAchievementTable.moc"
