/*
 * Checks how a list selection treats requests to change row, using a plain string list model and a
 * mover callback that records each row it is asked about. One test switches the callback between
 * refusing and allowing while it imitates clicks, and compares both the current row and the
 * selected rows. The other uses a callback that always refuses, to show that follow() does not
 * depend on its answer.
 */
#include "ui/list/AchievementSelection.h"

#include <QStringListModel>
#include <QTest>

class TestAchievementSelection : public QObject
{
    Q_OBJECT

private slots:
    void movesOnlyWithTheMover();
    void followNeedsNoMover();
};

void TestAchievementSelection::movesOnlyWithTheMover()
{
    QStringListModel rows(QStringList(46, QStringLiteral("row")));
    AchievementSelection selection(&rows);
    bool allowed = true;
    QList<int> asked;
    selection.setMover([&](int row) {
        asked.append(row);
        return allowed;
    });
    selection.setCurrentIndex(rows.index(8), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(selection.currentIndex().row(), 8);

    // A click: the view makes the row current without selecting it, then selects it.
    allowed = false;
    selection.setCurrentIndex(rows.index(9), QItemSelectionModel::NoUpdate);
    selection.select(rows.index(9), QItemSelectionModel::ClearAndSelect);
    // The 8 comes from the opening move. The single 9 covers both calls of the refused click, so
    // the mover is asked once per click.
    QCOMPARE(asked, (QList<int>{8, 9}));
    QCOMPARE(selection.currentIndex().row(), 8);
    QCOMPARE(selection.selectedRows(), QModelIndexList{rows.index(8)});

    // Selecting nothing (a click below the rows) and the current row itself go through.
    selection.select(QModelIndex(), QItemSelectionModel::Select);
    selection.select(rows.index(8), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(selection.selectedRows(), QModelIndexList{rows.index(8)});

    allowed = true;
    selection.setCurrentIndex(rows.index(9), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(selection.currentIndex().row(), 9);
    QCOMPARE(selection.selectedRows(), QModelIndexList{rows.index(9)});
}

void TestAchievementSelection::followNeedsNoMover()
{
    QStringListModel rows(QStringList(46, QStringLiteral("row")));
    AchievementSelection selection(&rows);
    int asked = 0;
    // Refusing every row means that reaching row 12 can only come from bypassing the mover.
    selection.setMover([&](int) {
        ++asked;
        return false;
    });
    selection.follow(12);
    QCOMPARE(asked, 0);
    QCOMPARE(selection.currentIndex().row(), 12);
    QCOMPARE(selection.selectedRows(), QModelIndexList{rows.index(12)});
}

QTEST_GUILESS_MAIN(TestAchievementSelection)
#include "TestAchievementSelection.moc"
