/*
 * Checks how a mismatch between an achievement's counter and its tick becomes a hint, and that the
 * fix carried by the hint removes the mismatch. The first test feeds single records to
 * AchievementHint::of() and compares kind, numbers, column and fix value. The second fills a
 * table, collects the hints, applies them and looks for hints again, so a fix that causes another
 * mismatch would show.
 */
#include "profile/AchievementHint.h"
#include "profile/AchievementTable.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = AchievementHint::Kind;

// A counter achievement, 12, with a counter position unless told otherwise.
AchievementRecord counter(std::optional<qint32> value, std::optional<qint32> required, qint32 isSet,
                          bool hasCounter = true)
{
    AchievementRecord record;
    record.id = 12;
    record.name = u"LiftUses"_s;
    record.value = value;
    record.requiredValue = required;
    record.isSet = isSet;
    record.fPos = 900;
    if (hasCounter)
        record.cPos = 100;
    return record;
}

} // namespace

Q_DECLARE_METATYPE(AchievementRecord)
Q_DECLARE_METATYPE(std::optional<AchievementHint>)

class TestAchievementHint : public QObject
{
    Q_OBJECT

private slots:
    void hintForRecord_data()
    {
        QTest::addColumn<AchievementRecord>("record");
        QTest::addColumn<std::optional<AchievementHint>>("expected");
        // Fills in ID 12 to match counter(), so a row states only what differs between hints.
        const auto hint = [](Kind kind, qint32 value, qint32 required, AchievementTable::Column column, qint32 fix) {
            return std::optional<AchievementHint>(AchievementHint{12, kind, value, required, column, fix});
        };
        const std::optional<AchievementHint> none;
        const AchievementTable::Column Value = AchievementTable::Value;
        const AchievementTable::Column IsSet = AchievementTable::IsSet;

        QTest::newRow("ticked and reached") << counter(150, 150, 1) << none;
        QTest::newRow("unticked and below") << counter(149, 150, 0) << none;
        QTest::newRow("ticked below") << counter(43, 150, 1) << hint(Kind::TickedBelowRequired, 43, 150, Value, 150);
        QTest::newRow("flag of 2 counts as ticked")
            << counter(0, 150, 2) << hint(Kind::TickedBelowRequired, 0, 150, Value, 150);
        QTest::newRow("empty counter reads as the 0 a save writes")
            << counter(std::nullopt, 150, 1) << hint(Kind::TickedBelowRequired, 0, 150, Value, 150);
        QTest::newRow("reached, not ticked")
            << counter(150, 150, 0) << hint(Kind::ReachedNotTicked, 150, 150, IsSet, 1);
        // The largest qint32 is still just a reached target: the fix ticks the flag and leaves the
        // counter alone.
        QTest::newRow("beyond, not ticked")
            << counter(2147483647, 150, 0) << hint(Kind::ReachedNotTicked, 2147483647, 150, IsSet, 1);
        // The fix depends on the flag. Unticked, -5 becomes 0, which is below 150 and agrees with
        // the flag; ticked, it becomes 150, since 0 would bring up TickedBelowRequired next.
        QTest::newRow("negative, not ticked") << counter(-5, 150, 0) << hint(Kind::NegativeCounter, -5, 150, Value, 0);
        QTest::newRow("negative, ticked") << counter(-5, 150, 1) << hint(Kind::NegativeCounter, -5, 150, Value, 150);
        // With 0 of 0 the counter equals its target, yet an unticked flag gives no hint, because a
        // target of 0 is not one to reach.
        QTest::newRow("no target: only a negative counter counts") << counter(0, 0, 0) << none;
        // The fix is 0 and not the target, as -1 would leave the counter negative.
        QTest::newRow("negative target, negative counter")
            << counter(-2, -1, 1) << hint(Kind::NegativeCounter, -2, -1, Value, 0);
        QTest::newRow("flag-only achievement") << counter(std::nullopt, std::nullopt, 1, false) << none;
        // Without a required value even -3 gives no hint.
        QTest::newRow("counter without a target") << counter(-3, std::nullopt, 1) << none;
    }

    void hintForRecord()
    {
        QFETCH(AchievementRecord, record);
        QFETCH(std::optional<AchievementHint>, expected);
        QCOMPARE(AchievementHint::of(record), expected);
    }

    // Each fix settles its hint and touches nothing else of the table.
    void fixesSettleEveryHint()
    {
        AchievementTable table;
        table.open();
        const QList<AchievementRecord> records{counter(43, 150, 1), counter(150, 150, 0), counter(-5, 150, 0),
                                               counter(-5, 150, 1), counter(10, 150, 0)};
        for (qsizetype i = 0; i < records.size(); ++i) {
            AchievementRecord record = records.at(i);
            // counter() gives each record the ID 12, so distinct IDs from 0 to 4 are set here to
            // let each fix find its own row.
            record.id = static_cast<qint32>(i);
            table.appendValues(record);
        }
        const auto hintsOf = [&table] {
            std::vector<AchievementHint> hints;
            for (int row = 0; row < table.recordCount(); ++row) {
                if (std::optional<AchievementHint> hint = AchievementHint::of(table.record(row)))
                    hints.push_back(*hint);
            }
            return hints;
        };
        // The hints are gathered before the first fix, so applying one cannot change the list
        // being walked. The fifth record, 10 of 150 and unticked, is consistent and gives none.
        const std::vector<AchievementHint> hints = hintsOf();
        QCOMPARE(hints.size(), size_t(4));
        for (const AchievementHint& hint : hints)
            QVERIFY(hint.apply(table));
        QVERIFY(hintsOf().empty());

        // In order: 43 is raised to 150, the reached one gets its tick, the two negatives become 0
        // and 150, and the last stays as it was.
        const QList<std::pair<qint32, qint32>> expected{{150, 1}, {150, 1}, {0, 0}, {150, 1}, {10, 0}};
        for (int row = 0; row < table.recordCount(); ++row) {
            QCOMPARE(table.record(row).value, expected.at(row).first);
            QCOMPARE(table.record(row).isSet, expected.at(row).second);
        }
        // ID 45 is in no row, so apply() has nothing to change and returns false.
        const AchievementHint absent{45, Kind::ReachedNotTicked, 1, 1, AchievementTable::IsSet, 1};
        QVERIFY(!absent.apply(table));
    }
};

QTEST_GUILESS_MAIN(TestAchievementHint)
#include "TestAchievementHint.moc"
