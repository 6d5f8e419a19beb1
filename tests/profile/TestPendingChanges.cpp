#include "profile/PendingChanges.h"
#include "profile/ProfileReader.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"

#include <QTest>

using Change = PendingChanges::Change;
using Column = AchievementTable::Column;

Q_DECLARE_METATYPE(std::vector<Change>)

namespace QTest {
template <> char* toString(const std::vector<Change>& changes)
{
    QByteArray text;
    const auto number = [](const std::optional<qint32>& v) { return v ? QByteArray::number(*v) : QByteArray("null"); };
    for (const Change& change : changes)
        text += number(change.id) + ' ' + QByteArray::number(change.column) + ' ' + number(change.before) + "->" +
                number(change.after) + "; ";
    return qstrdup(text.constData());
}
} // namespace QTest

class TestPendingChanges : public QObject
{
    Q_OBJECT

private slots:
    void changesAgainstTheLoad()
    {
        const TempProfile profile(ProfileBuilder::typical().build());
        AchievementTable table;
        RecordingMessages messages;
        QCOMPARE(messages.take(ProfileReader(table).LoadFile(profile.path())), LoadResult::Loaded);
        const PendingChanges::Snapshot loaded = PendingChanges::snapshot(table);
        QCOMPARE(PendingChanges::list(loaded, table), std::vector<Change>{});

        const auto edit = [&table](qint32 id, Column column, std::optional<qint32> value) {
            QVERIFY(table.locateId(id));
            table.setField(column, value);
        };
        edit(9, AchievementTable::Value, 150);
        edit(12, AchievementTable::IsSet, 1); // achieved already
        edit(1, AchievementTable::IsSet, 1);
        edit(8, AchievementTable::Value, std::nullopt);
        edit(3, AchievementTable::fPos, 16);
        // In table order, whatever the order of the edits.
        const std::vector<Change> expected{
            {1, AchievementTable::IsSet, 0, 1},
            {3, AchievementTable::fPos, ProfileBuilder::typical().flagPos(3), 16},
            {8, AchievementTable::Value, 150, std::nullopt},
            {9, AchievementTable::Value, 13, 150},
        };
        QCOMPARE(PendingChanges::list(loaded, table), expected);

        // Undoing an edit by hand takes it off the list.
        edit(9, AchievementTable::Value, 13);
        QCOMPARE(PendingChanges::list(loaded, table).size(), size_t(3));
        QCOMPARE(PendingChanges::list(PendingChanges::snapshot(table), table), std::vector<Change>{});
    }
};

QTEST_GUILESS_MAIN(TestPendingChanges)
#include "TestPendingChanges.moc"
