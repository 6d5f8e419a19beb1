#include "profile/AchievementTable.h"
#include "ui/list/AchievementFilter.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The source rows a filter shows, in its order.
QList<int> shownRows(const AchievementFilter& filter)
{
    QList<int> rows;
    for (int row = 0; row < filter.rowCount(); ++row)
        rows.append(filter.mapToSource(filter.index(row, 0)).row());
    return rows;
}

} // namespace

class TestAchievementFilter : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatAFreshFilterShows();
};

// Whatever the filter went through (texts set, rows added, texts changed and matched again), it
// shows what a filter made afresh over the same rows shows, tells its views each change the way
// Qt's model rules ask, and a row that stays shown keeps its place in the views' eyes: the
// selection and the current row stay on it.
void TestAchievementFilter::showsWhatAFreshFilterShows()
{
    // Words that overlap, in both cases, and the two spellings of "ё".
    const QStringList words{u"ab"_s, u"a"_s, u"B"_s, u"ba"_s, u"\u0451"_s, u"\u0435"_s, u"\u0401X"_s};
    QRandomGenerator random(29);
    const auto pick = [&](int most) {
        QStringList picked;
        for (int i = random.bounded(most + 1); i > 0; --i)
            picked.append(words[random.bounded(static_cast<int>(words.size()))]);
        return picked.join(random.bounded(2) ? u" "_s : u"  "_s);
    };
    const auto row = [&] {
        auto* item = new QStandardItem(pick(4));
        item->setEnabled(random.bounded(5) != 0);
        return item;
    };

    for (int round = 0; round < 300; ++round) {
        const AchievementTable table;
        QStandardItemModel rows;
        for (int i = random.bounded(8); i > 0; --i)
            rows.appendRow(row());
        AchievementFilter filter(table, rows);
        QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);

        for (int step = 0; step < 12; ++step) {
            // Each shown row, held as a view holds its selection.
            std::map<int, QPersistentModelIndex> held;
            for (int shown = 0; shown < filter.rowCount(); ++shown)
                held.emplace(filter.mapToSource(filter.index(shown, 0)).row(),
                             QPersistentModelIndex(filter.index(shown, 0)));

            int inserted = -1;
            switch (random.bounded(4)) {
            case 0:
                filter.setText(pick(2));
                break;
            case 1: {
                inserted = random.bounded(rows.rowCount() + 1);
                rows.insertRow(inserted, row());
                break;
            }
            case 2:
                if (rows.rowCount() > 0) {
                    // A shown row's new text reaches the views at once.
                    const int changed = random.bounded(rows.rowCount());
                    const QString text = pick(4);
                    const bool differs = text != rows.item(changed)->text();
                    QSignalSpy told(&filter, &QAbstractItemModel::dataChanged);
                    rows.item(changed)->setText(text);
                    const QModelIndex shown = filter.mapFromSource(rows.index(changed, 0));
                    QCOMPARE(told.size(), shown.isValid() && differs ? 1 : 0);
                    if (!told.isEmpty())
                        QCOMPARE(told[0][0].toModelIndex(), shown);
                }
                break;
            default:
                filter.refilter();
                break;
            }
            if (QTest::currentTestFailed())
                return;

            // A row put in before others moves them down by one.
            std::map<int, QPersistentModelIndex> moved;
            for (const auto& [source, index] : held)
                moved.emplace(inserted >= 0 && source >= inserted ? source + 1 : source, index);

            if (step % 4 == 3 || random.bounded(2)) {
                // Changed texts are matched again only when asked; then any filter agrees.
                filter.refilter();
                AchievementFilter fresh(table, rows);
                fresh.setText(filter.text());
                QCOMPARE(shownRows(filter), shownRows(fresh));
            }
            const QList<int> shown = shownRows(filter);
            for (const auto& [source, index] : moved) {
                if (!shown.contains(source))
                    continue;
                QVERIFY2(index.isValid(), qPrintable(u"row %1 lost its place"_s.arg(source)));
                QCOMPARE(filter.mapToSource(index).row(), source);
            }
        }
    }
}

QTEST_MAIN(TestAchievementFilter)
#include "TestAchievementFilter.moc"
