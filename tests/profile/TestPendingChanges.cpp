#include "lang/LanguagePack.h"
#include "profile/PendingChanges.h"
#include "profile/ProfileLoader.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Change = PendingChanges::Change;
using Column = AchievementTable::Column;

Q_DECLARE_METATYPE(std::vector<Change>)
Q_DECLARE_METATYPE(Change)

namespace QTest {
// Gives QCOMPARE a readable form of a list: ID, column number, then before->after, with "null" for
// an empty value. The required value is not printed.
template <> char* toString(const std::vector<Change>& changes)
{
    QByteArray text;
    const auto number = [](const std::optional<qint32>& v) { return v ? QByteArray::number(*v) : QByteArray("null"); };
    for (const Change& change : changes)
        text += number(change.id) + ' ' + QByteArray::number(change.column) + ' ' + number(change.before) + "->" +
                number(change.after) + "; ";
    // Qt Test frees the returned text with delete[], so it has to be a heap copy that outlives the
    // local QByteArray.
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
        QCOMPARE(messages.take(ProfileLoader(table).LoadFile(profile.path())), LoadResult::Loaded);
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

    void describe_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("text");

        const Change ticked{1, AchievementTable::IsSet, 0, 1};
        const Change unticked{1, AchievementTable::IsSet, 1, 0};
        // The fifth value is the required one. Rows that leave it out expect a text without the
        // "(required ...)" part.
        const Change counter{8, AchievementTable::Value, 67, 150, 150};
        QTest::newRow("achieved") << u"English"_s << ticked << u"Medal of Heroism: achieved"_s;
        QTest::newRow("no longer achieved") << u"English"_s << unticked << u"Medal of Heroism: no longer achieved"_s;
        QTest::newRow("achieved from an empty flag")
            << u"English"_s << Change{1, AchievementTable::IsSet, std::nullopt, 1} << u"Medal of Heroism: achieved"_s;
        // Words are expected for a change to 1 and from 1 to 0. A 2 on either side of the arrow is
        // shown by number.
        QTest::newRow("a flag of 2 by its number")
            << u"English"_s << Change{40, AchievementTable::IsSet, 2, 0} << u"Renegade: achieved flag 2 \u2192 0"_s;
        QTest::newRow("a flag set to 2") << u"English"_s << Change{40, AchievementTable::IsSet, 0, 2}
                                         << u"Renegade: achieved flag 0 \u2192 2"_s;
        QTest::newRow("counter") << u"English"_s << counter << u"Pistol Expert: counter 67 \u2192 150 (required 150)"_s;
        QTest::newRow("counter emptied") << u"English"_s << Change{8, AchievementTable::Value, 67, std::nullopt, 150}
                                         << u"Pistol Expert: counter 67 \u2192 empty (required 150)"_s;
        QTest::newRow("counter without a target")
            << u"English"_s << Change{8, AchievementTable::Value, 1, -5} << u"Pistol Expert: counter 1 \u2192 -5"_s;
        QTest::newRow("counter's position") << u"English"_s << Change{9, AchievementTable::cPos, 100, 104}
                                            << u"Shotgun Expert: position of the counter 100 \u2192 104"_s;
        QTest::newRow("flag's position") << u"English"_s << Change{3, AchievementTable::fPos, 15158, 16}
                                         << u"Council Legion of Merit: position of the flag 15158 \u2192 16"_s;
        QTest::newRow("the nameless 24") << u"English"_s << Change{24, AchievementTable::IsSet, 0, 1}
                                         << u"Achievement 24: achieved"_s;
        QTest::newRow("Russian, achieved") << u"Russian"_s << ticked << u"Медаль за героизм: получено"_s;
        QTest::newRow("Russian, no longer") << u"Russian"_s << unticked << u"Медаль за героизм: больше не получено"_s;
        QTest::newRow("Russian, counter")
            << u"Russian"_s << counter << u"Эксперт по пистолетам: счётчик 67 \u2192 150 (требуется 150)"_s;
    }

    void describe()
    {
        QFETCH(QString, language);
        QFETCH(Change, change);
        QFETCH(QString, text);
        // The loaded language outlasts a row, so each row loads its own before asking for the
        // text.
        LanguagePack::loadLanguage(language);
        QCOMPARE(PendingChanges::describe(change), text);
    }
};

QTEST_GUILESS_MAIN(TestPendingChanges)
#include "TestPendingChanges.moc"
