#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "lang/LangStrings.h"
#include "profile/ProfileReader.h"
#include "storage/NativePath.h"
#include "storage/SideCopies.h"
#include "support/CutShortSave.h"
#include "support/FakeProcessList.h"
#include "support/LanguageChoice.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/ReadOnlyFile.h"
#include "support/TempProfile.h"
#include "support/UnprivilegedRun.h"
#include "ui/EditHistory.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#ifdef Q_OS_LINUX
#include "support/RawFiles.h"
#endif

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>
#ifndef Q_OS_WIN
#include "storage/posix/InjectedFaults.h"

#include <cerrno>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Each value stands for one fixed action on the typical profile: tick 1, untick 8, set the counter
// of 9 to 77, both bulk actions, and the fix for 13. perform and edited must use the same targets,
// so a change to one needs the same change in the other.
enum class Edit { TickRow, UntickRow, TypeCounter, AchieveAll, UnachieveAll, FixHint };

// Counters are found by ID because their place in the vector is not their ID, unlike the flags,
// which are indexed by ID directly. An ID without a counter is a mistake in the test itself.
size_t counterOf(const ProfileBuilder& builder, int id)
{
    for (size_t i = 0; i < builder.counters.size(); ++i) {
        if (builder.counters[i].id == id)
            return i;
    }
    // qFatal ends the process, so no return value is needed after it.
    qFatal("no counter %d", id);
}

// The profile as it must be after `edit` on the typical profile, saved.
ProfileBuilder edited(ProfileBuilder builder, Edit edit)
{
    // The builder came in by value, so the caller's profile stays as it was and can still serve as
    // the state before the edit.
    switch (edit) {
    case Edit::TickRow:
        builder.flags[1] = 1;
        break;
    case Edit::UntickRow:
        builder.flags[8] = 0;
        break;
    // From 13 to 77 stays below the required 150, so the flag of 9 is left alone here.
    case Edit::TypeCounter:
        builder.counters[counterOf(builder, 9)].value = 77;
        break;
    case Edit::AchieveAll:
    case Edit::UnachieveAll:
        // The flags run from 0 to 45, and 24 is passed over by both bulk actions. That leaves the
        // 45 achievements that the status bar counts.
        for (size_t id = 0; id < builder.flags.size(); ++id) {
            if (id != 24)
                builder.flags[id] = edit == Edit::AchieveAll ? 1 : 0;
        }
        break;
    // The counter of 13 already stands at its target of 75 in the typical profile, so the fix only
    // sets the flag.
    case Edit::FixHint:
        builder.flags[13] = 1;
        break;
    }
    return builder;
}

} // namespace

// Needed to carry Edit in a test's data columns. The macro has to stand at global scope, which is
// why it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Edit)

// The window's work on an open profile: the status bar, the change list, undo, the bulk actions,
// the hints, the game check, the found profiles, drops, the filter, restore and apply.
class TestWorkingOnProfile : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after each test function, and again for each data row,
    // so no window or file carries over from one row to the next.
    void init();
    void cleanup();

    void statusBarAndChangeList();
    void undoRedoEachEdit_data();
    void undoRedoEachEdit();
    void loadAndSaveStartNewHistory();
    void tickIsOneStepAndSaveResetsNoView_data();
    void tickIsOneStepAndSaveResetsNoView();
    void typingOneFieldAgainIsOneStep();
    void bulkActionThatChangesNothingIsNoStep();
    void changeListEqualsDryRun_data();
    void changeListEqualsDryRun();
    void readBackFindsDifference();
    void saveWithoutAJournalIsAsked();
    void hints_data();
    void hints();
    void gameRunningAsksBeforeSave_data();
    void gameRunningAsksBeforeSave();
    void foundProfilesOpenOne();
    void drop_data();
    void drop();
#ifdef Q_OS_LINUX
    void dropOfNameThatIsNoUtf8();
    void argumentThatIsNoUtf8();
#endif
    void filter_data();
    void filter();
    void restoreFromEachCopy_data();
    void restoreFromEachCopy();
    void restoreOfOnlyHiddenDifferences();
    void applyFromAnotherFile_data();
    void applyFromAnotherFile();
    void discardingAsksFirst_data();
    void discardingAsksFirst();
    void saveWithNothingToSaveWritesNothing();
    void damagedLoadThenSaveKeepsTheBackup();
    void changedOnDiskReloadsAndKeeps_data();
    void changedOnDiskReloadsAndKeeps();
    void changedOnDiskUnreadableKeepsTheWork_data();
    void changedOnDiskUnreadableKeepsTheWork();
    void readOnlyFolderSavesWithoutBackup();
    void originalOnlyFromSaveThatHappens_data();
    void originalOnlyFromSaveThatHappens();
    void ctrlXCutsSelectedText_data();
    void ctrlXCutsSelectedText();
    void habits();
    void debugGridShowsWholeTitles();
    void listStartsAsWideAsItsNames();
    void listWidensWithWindow_data();
    void listWidensWithWindow();
    void openTellsWhatTheLoadFound_data();
    void openTellsWhatTheLoadFound();

private:
    void open(const QString& path);
    template <typename T> T* child(const char* name) const
    {
        return namedChild<T>(*m_window, name);
    }
    QListView* list() const
    {
        return child<QListView>("clbList");
    }
    QAction* action(const char* name) const
    {
        return child<QAction>(name);
    }
    QStringList changeLines() const;
    // The status bar's fields, one after the other.
    QString statusText() const;
    QString nameOf(int id) const;
    // Without a target the keys go to the list, where window shortcuts are not taken by a text
    // field's own editing keys.
    void press(QKeySequence keys, QWidget* target = nullptr);
    void perform(Edit edit);
    void clickRow(int id);
    void save();
    QByteArray runTool(const QStringList& arguments) const;
    // The question before pending changes would be lost.
    QString question(int changes) const;

    // The order of these two matters: members are destroyed in reverse, so the window goes before
    // the folder its files are in.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TOrvaneForm> m_window;
    // The path open was last given. It does not follow the window when a test makes it open
    // another profile, so comparing it with profilePath() tells whether that happened.
    QString m_path;
};

void TestWorkingOnProfile::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestWorkingOnProfile::cleanup()
{
    // The window has to let go of its profile before the temporary home is removed.
    m_window.reset();
    m_home.reset();
}

void TestWorkingOnProfile::open(const QString& path)
{
    m_path = path;
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, path);
    // The machine's own processes are no business of these tests: a stand-in for the game of
    // another suite must not ask about their saves.
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"English"_s);
}

QStringList TestWorkingOnProfile::changeLines() const
{
    QStringList lines;
    const auto* changes = child<QListWidget>("lbChanges");
    for (int row = 0; row < changes->count(); ++row)
        lines.append(changes->item(row)->text());
    return lines;
}

// Joining the labels lets a test look for a text without knowing which label carries it. The
// temporary message is not a label's text and is read through currentMessage().
QString TestWorkingOnProfile::statusText() const
{
    QStringList texts;
    for (const QLabel* label : m_window->statusBar()->findChildren<QLabel*>())
        texts.append(label->text());
    return texts.join(u" | ");
}

// Goes from ID to table row first, as record() takes a row. The filter test compares the result
// with the list in both languages.
QString TestWorkingOnProfile::nameOf(int id) const
{
    const AchievementTable& table = m_window->table();
    return AchievementTable::calculatedText(AchievementTable::cName, table.record(table.rowOfId(id)));
}

void TestWorkingOnProfile::press(QKeySequence keys, QWidget* target)
{
    // A dialog that has just closed, or another program's window, can leave this one inactive, and
    // then the shortcuts would not fire.
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    QTest::keySequence(target ? target : list(), keys);
}

// Uses the ID as the row number, which holds only while the list is unfiltered and so shows IDs 0
// to 45 in order.
void TestWorkingOnProfile::clickRow(int id)
{
    // The click lands at a point of the viewport, so the row has to be scrolled into view before
    // its position is asked for.
    list()->scrollTo(list()->model()->index(id, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(list(), id));
}

// Works on the unfiltered list only, since IDs serve as row numbers. A tick is a toggle, so the
// result depends on the state before: TickRow expects 1 unticked and UntickRow expects 8 ticked.
void TestWorkingOnProfile::perform(Edit edit)
{
    switch (edit) {
    case Edit::TickRow:
    case Edit::UntickRow: {
        const int id = edit == Edit::TickRow ? 1 : 8;
        list()->scrollTo(list()->model()->index(id, 0));
        // Aims at the check box itself; a click elsewhere in the row would only make it current.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkIndicatorCentre(list(), id));
        break;
    }
    case Edit::TypeCounter: {
        // Makes 9 the current achievement first, because the value field edits the counter of
        // whichever one is current.
        clickRow(9);
        auto* current = child<QLineEdit>("dbeValue");
        QTest::mouseClick(current, Qt::LeftButton);
        // The typed digits replace the selected text; otherwise 77 would be joined to the 13
        // already there.
        current->selectAll();
        QTest::keyClicks(current, u"77"_s);
        // Leaving the field takes the value in.
        list()->setFocus();
        // Runs the events that the change of focus has queued, so the value is in before the
        // caller looks at it.
        QTest::qWait(0);
        break;
    }
    case Edit::AchieveAll:
        action("aAchieveAll")->trigger();
        break;
    case Edit::UnachieveAll:
        action("aUnachieveAll")->trigger();
        break;
    case Edit::FixHint:
        // The fix button belongs to the current achievement's hint and stays hidden until 13 is
        // current.
        clickRow(13);
        QTest::mouseClick(child<QPushButton>("bFix"), Qt::LeftButton);
        break;
    }
}

void TestWorkingOnProfile::save()
{
    // Goes through the keyboard shortcut. Boxes opened by the save are modal, so this returns only
    // once they have been answered.
    press(QKeySequence(Qt::CTRL | Qt::Key_S));
}

// Runs the command-line tool in English to match the window's language. Only its standard output
// comes back; the exit code is not looked at, so a caller has to check that the output is not
// empty.
QByteArray TestWorkingOnProfile::runTool(const QStringList& arguments) const
{
    QProcess process;
    process.start(QString::fromUtf8(ORVANE_PROFILE_TOOL), QStringList{u"--language"_s, u"English"_s} + arguments);
    // The wait has no time limit. It still returns false when the program could not be started,
    // which gives the caller an empty result.
    if (!process.waitForFinished(-1))
        return {};
    return process.readAllStandardOutput();
}

void TestWorkingOnProfile::statusBarAndChangeList()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    int achieved = 0;
    // Adds the truth value as 0 or 1. Leaving out 24 makes the count comparable with the status
    // bar's total of 45.
    for (size_t id = 0; id < builder.flags.size(); ++id)
        achieved += id != 24 && builder.flags[id] != 0;

    QCOMPARE(child<QDockWidget>("dChanges")->windowTitle(), u"Changes"_s);
    const QString status = statusText();
    QVERIFY2(status.contains(QDir::toNativeSeparators(m_path)), qPrintable(status));
    QVERIFY2(status.contains(u"%1 of 45 achieved"_s.arg(achieved)), qPrintable(status));
    QVERIFY2(status.contains(u"0 unsaved changes"_s), qPrintable(status));

    perform(Edit::TickRow);
    perform(Edit::TypeCounter);
    QCOMPARE(changeLines(),
             (QStringList{u"Medal of Heroism: achieved"_s, u"Shotgun Expert: counter 13 \u2192 77 (required 150)"_s}));
    // Two changes but only one more achieved: a counter of 77 out of 150 does not make its
    // achievement count.
    QVERIFY(statusText().contains(u"%1 of 45 achieved"_s.arg(achieved + 1)));
    QVERIFY(statusText().contains(u"2 unsaved changes"_s));

    ModalWatcher watcher;
    save();
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    // The save's result is a temporary message with file names only, while the whole path stays in
    // a label of the status bar.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             u"Saved 2 changes to Profile.MassEffectProfile; backup Profile.MassEffectProfile.backup"_s);
    QVERIFY(changeLines().isEmpty());
    QVERIFY(statusText().contains(u"0 unsaved changes"_s));
}

void TestWorkingOnProfile::undoRedoEachEdit_data()
{
    // The redo column spreads both shortcuts, Ctrl+Y and Ctrl+Shift+Z, over the rows, so each is
    // tried with several kinds of edit.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QKeySequence>("redo");
    QTest::newRow("tick a row") << Edit::TickRow << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("untick a row") << Edit::UntickRow << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("type a counter") << Edit::TypeCounter << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("achieve all") << Edit::AchieveAll << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    QTest::newRow("unachieve all") << Edit::UnachieveAll << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("fix a hint") << Edit::FixHint << QKeySequence(Qt::CTRL | Qt::Key_Y);
}

// Goes through edit, undo and save, then through edit, undo, redo and save. The first round must
// leave the file as it was, the second must give what edited works out for the same edit.
void TestWorkingOnProfile::undoRedoEachEdit()
{
    QFETCH(Edit, edit);
    QFETCH(QKeySequence, redo);
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    ModalWatcher watcher;

    perform(edit);
    // Without this an edit that did nothing would pass the undo check below.
    QVERIFY(!changeLines().isEmpty());
    // Each edit, a bulk one too, is one step: one undo takes all of it back.
    QCOMPARE(m_window->history().stack().count(), 1);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY2(changeLines().isEmpty(), qPrintable(changeLines().join(u'\n')));
    // After the undo nothing is pending, so the file must still hold the typical profile. This
    // also relies on that profile already having the form a save would give it.
    save();
    QCOMPARE(TempProfile::readFile(m_path), savedBytes(builder));

    // Saving started a new history: nothing to undo; the step stays on the stack it belonged to.
    QVERIFY(!action("aUndo")->isEnabled());
    // The same edit works again because the undo brought back the state it starts from, which
    // matters for the rows that toggle a box.
    perform(edit);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    press(redo);
    save();
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(TempProfile::readFile(m_path), savedBytes(edited(builder, edit)));
}

void TestWorkingOnProfile::loadAndSaveStartNewHistory()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    perform(Edit::TickRow);
    QVERIFY(action("aUndo")->isEnabled());

    // Revert reads the profile again: the tick is gone and there is nothing to undo.
    ModalWatcher watcher;
    watcher.answerNamed = u"&Revert"_s;
    action("aRevert")->trigger();
    QCOMPARE(list()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!action("aUndo")->isEnabled());
    QVERIFY(changeLines().isEmpty());
    QCOMPARE(TempProfile::readFile(m_path), builder.build());

    // Ctrl+X is still Exit, with the Edit menu beside it.
    QCOMPARE(action("aExit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
}

void TestWorkingOnProfile::tickIsOneStepAndSaveResetsNoView_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another row's box") << u"other row"_s;
    QTest::newRow("the current row's box") << u"current row"_s;
    QTest::newRow("the Achieved box") << u"achieved box"_s;
}

// Checks that a tick is one step whichever box is clicked, and that a save leaves the views, the
// current row and the selection alone while a load does reset them.
void TestWorkingOnProfile::tickIsOneStepAndSaveResetsNoView()
{
    QFETCH(QString, how);
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    if (how != u"other row"_s)
        clickRow(1);
    // Taken after clickRow, so a step made by moving to the row would not be mistaken for the
    // tick's own.
    const int stepsBefore = m_window->history().stack().count();
    if (how == u"achieved box"_s)
        QTest::mouseClick(child<QCheckBox>("lAchieved"), Qt::LeftButton);
    else
        perform(Edit::TickRow);
    QCOMPARE(m_window->history().stack().count() - stepsBefore, 1);
    // Also holds for the row that was not current before: a click on its box makes it current.
    QCOMPARE(m_window->table().currentRecord().id, 1);

    QAbstractItemModel* rows = list()->model();
    // The table and the list's own model are watched apart, because either could reset without the
    // other. The spies are created after the tick, so they count only what the save does.
    QSignalSpy tableResets(&m_window->table(), &QAbstractItemModel::modelReset);
    QSignalSpy rowResets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy rowsIn(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy rowsOut(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy layouts(rows, &QAbstractItemModel::layoutChanged);
    QSignalSpy moves(list()->selectionModel(), &QItemSelectionModel::currentChanged);
    ModalWatcher watcher;
    save();
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    QCOMPARE(TempProfile::readFile(m_path), savedBytes(edited(builder, Edit::TickRow)));
    QCOMPARE(tableResets.count(), 0);
    QCOMPARE(rowResets.count(), 0);
    // The list could also be rebuilt without a reset, by taking rows out and in or by a new
    // layout, so those signals are summed as well.
    QCOMPARE(rowsIn.count() + rowsOut.count() + layouts.count(), 0);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(list()->currentIndex().row(), 1);
    QCOMPARE(m_window->table().currentRecord().id, 1);

    // A load changes the rows: the views reset.
    action("aRevert")->trigger();
    // Shows too that the spy does catch a reset, so the zero counts after the save mean something.
    QVERIFY(tableResets.count() > 0);
}

// Typing 77 and then 88 into the same field is merged into one step, and its undo goes back past
// both to the loaded 13.
void TestWorkingOnProfile::typingOneFieldAgainIsOneStep()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    auto* current = child<QLineEdit>("dbeValue");
    perform(Edit::TypeCounter);
    QTest::mouseClick(current, Qt::LeftButton);
    current->selectAll();
    QTest::keyClicks(current, u"88"_s);
    // Enter takes the text in. Leaving the field would too, but on Windows a window that another
    // suite's window has made inactive gets no focus events.
    QTest::keyClick(current, Qt::Key_Return);
    // The change is told from the loaded value: 13 to 88, with no trace of the 77 in between.
    QCOMPARE(changeLines(), QStringList{u"Shotgun Expert: counter 13 \u2192 88 (required 150)"_s});
    QCOMPARE(m_window->history().stack().count(), 1);

    // Ctrl+Z in the field would be the field's own undo.
    list()->setFocus();
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Retries for a while, since the effect of the focus change and the key may come only after
    // pending events have run.
    QTRY_VERIFY(changeLines().isEmpty());
    QCOMPARE(current->text(), u"13"_s);
    QVERIFY(!action("aUndo")->isEnabled());
}

void TestWorkingOnProfile::bulkActionThatChangesNothingIsNoStep()
{
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    perform(Edit::AchieveAll);
    // The save makes the profile with everything achieved the new starting point and empties the
    // history.
    save();
    QVERIFY(!action("aUndo")->isEnabled());

    perform(Edit::AchieveAll);
    // The second run finds each flag already set and must not put an empty step on the stack, as
    // undoing it would seem to do nothing.
    QCOMPARE(m_window->history().stack().count(), 0);
    QVERIFY(!action("aUndo")->isEnabled());
    // The opposite action does change flags here, which shows that bulk actions still make a step
    // after a save.
    perform(Edit::UnachieveAll);
    QCOMPARE(m_window->history().stack().count(), 1);
}

void TestWorkingOnProfile::changeListEqualsDryRun_data()
{
    QTest::addColumn<QList<Edit>>("edits");
    // The tool's arguments without the dry-run and profile options. An empty list means that the
    // edits need two runs, which the test puts together itself.
    QTest::addColumn<QStringList>("tool");
    QTest::newRow("ticks") << QList<Edit>{Edit::TickRow, Edit::UntickRow}
                           << QStringList{}; // two commands: compared line by line below
    QTest::newRow("counter") << QList<Edit>{Edit::TypeCounter} << QStringList{u"set-value"_s, u"9"_s, u"77"_s};
    QTest::newRow("achieve all") << QList<Edit>{Edit::AchieveAll} << QStringList{u"achieve"_s, u"--all"_s};
    QTest::newRow("unachieve all") << QList<Edit>{Edit::UnachieveAll} << QStringList{u"unachieve"_s, u"--all"_s};
}

void TestWorkingOnProfile::changeListEqualsDryRun()
{
    QFETCH(QList<Edit>, edits);
    QFETCH(QStringList, tool);
    const QByteArray bytes = ProfileBuilder::typical().build();
    open(m_home->putProfile(bytes));
    for (const Edit edit : edits)
        perform(edit);

    // Quiet, a dry run prints its change lines alone.
    QByteArray expected;
    if (tool.isEmpty()) {
        expected = runTool({u"achieve"_s, u"1"_s, u"--dry-run"_s, u"--quiet"_s, u"--profile"_s, m_path}) +
                   runTool({u"unachieve"_s, u"8"_s, u"--dry-run"_s, u"--quiet"_s, u"--profile"_s, m_path});
    } else {
        expected = runTool(tool + QStringList{u"--dry-run"_s, u"--quiet"_s, u"--profile"_s, m_path});
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(changeLines().join(u'\n') + u'\n', QString::fromUtf8(expected));
    QCOMPARE(TempProfile::readFile(m_path), bytes);
}

void TestWorkingOnProfile::saveWithoutAJournalIsAsked()
{
#ifdef Q_OS_WIN
    QSKIP("the journal's failure is injected through the posix layer");
#else
    // No journal anywhere: beside the profile nor in the state folder.
    const auto clear = qScopeGuard([] { InjectedFaults::clear(); });
    // Set after the guard above, so a failed check that leaves the test early still clears the
    // fault and later tests do not meet it.
    InjectedFaults::fail(InjectedFaults::Call::CreateNew, EACCES, ".journal");
    const QByteArray before = ProfileBuilder::typical().build();
    open(m_home->putProfile(before));
    perform(Edit::TickRow);
    ModalWatcher watcher;
    // The first try is refused and must leave the file untouched. The tick stays pending, so the
    // second save below still has a change to write.
    watcher.answer = QMessageBox::Cancel;
    save();
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].contains(u"half written"_s), qPrintable(watcher.messages[0]));
    QCOMPARE(TempProfile::readFile(m_path), before);

    watcher.answer = QMessageBox::Ok;
    save();
    // The watcher keeps earlier messages, so the second question makes two: the consent is asked
    // for at each save.
    QCOMPARE(watcher.messages.size(), 2);
    QVERIFY(m_window->statusBar()->currentMessage().startsWith(u"Saved 1 change"_s));
    QVERIFY(TempProfile::readFile(m_path) != before);
#endif
}

void TestWorkingOnProfile::readBackFindsDifference()
{
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    perform(Edit::TypeCounter);
    ModalWatcher watcher;
    save();
    QVERIFY(watcher.messages.isEmpty());

    // The file changed under the program after the save: the check names the value.
    QByteArray changed = TempProfile::readFile(m_path);
    // A fresh typical profile can tell the position inside the saved file, because a save changes
    // values in place and moves no block.
    const ProfileBuilder builder = ProfileBuilder::typical();
    // Overwrites the counter of 9 with 5 where the window has just saved 77, so reading back must
    // report that 77 was expected.
    ProfileBuilder::patchInt32(changed, builder.blockPos(int(counterOf(builder, 9))) + ProfileReader::ValueOffset, 5);
    TempProfile::writeFile(m_path, changed);
    QVERIFY(!m_window->verifySaved(1));
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].contains(u"achievement 9: 77 expected"_s), qPrintable(watcher.messages[0]));
    QVERIFY(watcher.messages[0].contains(QDir::toNativeSeparators(m_path)));
    // The success message of the save before must not stay beside a report that says otherwise.
    QVERIFY(!m_window->statusBar()->currentMessage().startsWith(u"Saved"_s));

    // An empty file cannot hold even the first value, so this time the read itself fails instead
    // of a comparison.
    TempProfile::writeFile(m_path, QByteArray());
    QVERIFY(!m_window->verifySaved(1));
    QVERIFY(watcher.messages.last().contains(u"past the end of the file"_s));
}

void TestWorkingOnProfile::hints_data()
{
    // id, flag and value set up the contradiction; the columns after tooltip and fix give the
    // state once the button has been pressed.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("fix");
    QTest::addColumn<int>("fixedFlag");
    QTest::addColumn<int>("fixedValue");
    // The three kinds of contradiction. 9 is ticked at 13 of 150, so the counter is raised; 13
    // stands at 75 of 75 unticked, so the flag is set; 14 has -5, so the counter goes to 0 and the
    // flag stays off.
    QTest::newRow("ticked below the target")
        << 9 << 1 << 13 << u"Achieved, but the counter 13 is below the required 150"_s << u"Set the counter to 150"_s
        << 1 << 150;
    QTest::newRow("reached, not ticked") << 13 << 0 << 75
                                         << u"The counter 75 has reached the required 75, but it is not achieved"_s
                                         << u"Mark as achieved"_s << 1 << 75;
    QTest::newRow("negative counter") << 14 << 0 << -5 << u"The counter -5 is below zero"_s << u"Set the counter to 0"_s
                                      << 0 << 0;
}

void TestWorkingOnProfile::hints()
{
    QFETCH(int, id);
    QFETCH(int, flag);
    QFETCH(int, value);
    QFETCH(QString, tooltip);
    QFETCH(QString, fix);
    QFETCH(int, fixedFlag);
    QFETCH(int, fixedValue);
    ProfileBuilder builder = ProfileBuilder::typical();
    // The flag is written by ID but the counter by its looked-up place. The IDs in the table need
    // a counter block, or counterOf ends the run.
    builder.flags[static_cast<size_t>(id)] = flag;
    builder.counters[counterOf(builder, id)].value = value;
    open(m_home->putProfile(builder.build()));

    // The same index is read again after the fix to see the hint gone, so the fix is expected to
    // change the row's data and not the rows themselves.
    const QModelIndex row = list()->model()->index(id, 0);
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), tooltip);
    QVERIFY(!row.data(Qt::DecorationRole).value<QIcon>().isNull());
    // 8 is consistent in the typical profile. A row without a hint gives no value at all and not
    // an empty text.
    QVERIFY(list()->model()->index(8, 0).data(Qt::ToolTipRole).isNull());
    // The button belongs to the current achievement, and the contradictory one has not been chosen
    // yet.
    QVERIFY(!child<QPushButton>("bFix")->isVisible());

    clickRow(id);
    auto* button = child<QPushButton>("bFix");
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), fix);
    QCOMPARE(child<QLabel>("lHint")->text(), tooltip);
    // Showing a hint changes nothing.
    QVERIFY(changeLines().isEmpty());

    QTest::mouseClick(button, Qt::LeftButton);
    const AchievementRecord& record = m_window->table().record(m_window->table().rowOfId(id));
    // The record holds optionals, and QCOMPARE wants the same type on both sides, hence the
    // wrapped numbers.
    QCOMPARE(record.isSet, std::optional<qint32>(fixedFlag));
    QCOMPARE(record.value, std::optional<qint32>(fixedValue));
    QVERIFY(row.data(Qt::ToolTipRole).isNull());
    QVERIFY(!button->isVisible());
    QCOMPARE(child<QLineEdit>("dbeValue")->text(), QString::number(fixedValue));
}

void TestWorkingOnProfile::gameRunningAsksBeforeSave_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel") << QMessageBox::Cancel << false;
    QTest::newRow("save anyway") << QMessageBox::Ok << true;
}

void TestWorkingOnProfile::gameRunningAsksBeforeSave()
{
    // The answer decides both the bytes on disk and whether the tick stays pending.
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, saved);
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    perform(Edit::TickRow);

    // The game among the running processes, as Proton starts it, beside a shell.
    m_window->setGameCheck(
        GameCheck(FakeProcessList::of({{1, {u"/usr/bin/bash"_s}, u"bash"_s, u"/usr/bin/bash"_s},
                                       {4242,
                                        {u"Z:\\games\\Mass Effect\\Binaries\\MassEffect.exe"_s, u"-nomoviestartup"_s},
                                        u"MassEffect.exe"_s,
                                        {}}})));
    ModalWatcher watcher;
    watcher.answer = answer;
    // The box is gone by the time save() returns, so its default button has to be noted while it
    // has the focus.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The watcher is the connection's context object, so the connection ends with it and the
    // lambda cannot run after the locals it refers to are gone.
    QObject::connect(qApp, &QApplication::focusChanged, &watcher, [&](QWidget*, QWidget* now) {
        if (auto* box = qobject_cast<QMessageBox*>(now ? now->window() : nullptr); box && box->defaultButton())
            defaultButton = box->standardButton(box->defaultButton());
    });
    save();

    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].startsWith(u"The game is running"_s), qPrintable(watcher.messages[0]));
    QVERIFY(watcher.messages[0].contains(u"4242: Z:\\games\\Mass Effect\\Binaries\\MassEffect.exe"_s));
    // Where the box never got the focus there is nothing to compare. Where it did, Cancel has to
    // be the default, so a stray Enter does not write while the game runs.
    if (defaultButton != QMessageBox::NoButton)
        QCOMPARE(defaultButton, QMessageBox::Cancel);
    QCOMPARE(TempProfile::readFile(m_path), saved ? savedBytes(edited(builder, Edit::TickRow)) : builder.build());
    // Once saved nothing is pending; after Cancel the tick must still be listed.
    QCOMPARE(changeLines().isEmpty(), saved);
}

void TestWorkingOnProfile::foundProfilesOpenOne()
{
#ifdef Q_OS_WIN
    QSKIP("the documents folder comes from the registry there");
#endif
    const QString found = m_home->putProfile(ProfileBuilder::typical().build());
    const TempProfile other(ProfileBuilder::typical().build());
    open(other.path());

    auto* menu = child<QMenu>("miFound");
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QAction* entry = menu->actions().constFirst();
    // The path may be shortened in the middle; the tooltip holds it whole.
    QCOMPARE(entry->toolTip(), QDir::toNativeSeparators(found));
    QVERIFY(entry->text().startsWith(u"&1 Documents \u2014 "_s));
    QVERIFY(menu->toolTipsVisible());
    QVERIFY(!entry->isChecked());

    entry->trigger();
    QCOMPARE(m_window->profilePath(), found);
    emit menu->aboutToShow();
    QVERIFY(menu->actions().constFirst()->isChecked());

    // Opened by another name of the same file, its one entry is the open one.
    const QString linked = m_home->path() + u"/linked"_s;
    QVERIFY(QFile::link(QFileInfo(found).path(), linked));
    open(linked + u"/Profile.MassEffectProfile"_s);
    menu = child<QMenu>("miFound");
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QVERIFY(menu->actions().constFirst()->isChecked());
}

// Each row gives the dropped file's bytes and whether the window should take it. The third starts
// like a profile but ends after 4000 bytes, so its beginning alone must not be enough.
void TestWorkingOnProfile::drop_data()
{
    QTest::addColumn<QByteArray>("dropped");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a profile") << ProfileBuilder::typical().build() << true;
    QTest::newRow("not a profile") << QByteArray("just some text\n") << false;
    QTest::newRow("cut short") << ProfileBuilder::typical().build().left(4000) << false;
}

void TestWorkingOnProfile::drop()
{
    QFETCH(QByteArray, dropped);
    QFETCH(bool, opens);
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    // A pending tick shows both sides: a good file leads to the question about it, and a bad one
    // must not cost the player the change.
    perform(Edit::TickRow);
    const QString path = m_home->path() + u"/dropped.MassEffectProfile"_s;
    TempProfile::writeFile(path, dropped);

    ModalWatcher watcher;
    watcher.answer = QMessageBox::Discard;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The events are sent straight to the window. The drag enter comes first, as in a real drop,
    // and must be accepted even for a file that will be refused.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_window.get(), &dropEvent);
    // Lets work that the drop put off until after the event finish, the question box included.
    QCoreApplication::processEvents();

    if (opens) {
        // The pending tick is asked about first.
        QCOMPARE(watcher.messages, QStringList{question(1)});
        QCOMPARE(m_window->profilePath(), path);
        QVERIFY(changeLines().isEmpty());
    } else {
        // Just the complaint about the file and no question about the tick. Although the watcher
        // would answer Discard, the tick is still pending afterwards.
        QCOMPARE(watcher.messages.size(), 1);
        QVERIFY2(watcher.messages[0].contains(QDir::toNativeSeparators(path)), qPrintable(watcher.messages[0]));
        QCOMPARE(m_window->profilePath(), m_path);
        QCOMPARE(changeLines(), QStringList{u"Medal of Heroism: achieved"_s});
    }
    QCOMPARE(TempProfile::readFile(path), dropped);
}

#ifdef Q_OS_LINUX
// A dropped file named "P\xff", beside a profile named "P\ufffd" that Qt's decoding of its URL
// would reach instead: the window says so and opens neither.
void TestWorkingOnProfile::dropOfNameThatIsNoUtf8()
{
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    perform(Edit::TickRow);
    // From here names are bytes and not QString: the byte ff is no valid UTF-8 and would not
    // survive the conversion.
    const QByteArray folder = QFile::encodeName(m_home->path()) + "/names";
    QVERIFY(RawFiles::makeFolder(folder));
    const RawFiles::TreeRemover remover(folder);
    const QByteArray name = folder + "/P\xff.MassEffectProfile";
    QVERIFY(RawFiles::write(name, ProfileBuilder::typical().build()));
    // The bytes ef bf bd are the UTF-8 form of U+FFFD, the character put in place of bytes that
    // cannot be decoded. A window that decodes the name too early would therefore find and open
    // this file.
    QVERIFY(RawFiles::write(folder + "/P\xef\xbf\xbd.MassEffectProfile", ProfileBuilder::typical().build()));

    ModalWatcher watcher;
    QMimeData data;
    // Percent-encoding the raw bytes keeps ff as %FF in the URL; QUrl::fromLocalFile would need a
    // QString and lose it. The slashes are left out of the encoding so the path keeps its parts.
    data.setUrls({QUrl(u"file://"_s + QString::fromLatin1(name.toPercentEncoding("/")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_window.get(), &dropEvent);

    QCOMPARE(watcher.messages.size(), 1);
    // The message shows the byte written out as \xff, so the player can tell which file is meant.
    QVERIFY2(watcher.messages[0].contains(QFile::decodeName(folder) + u"/P\\xff.MassEffectProfile"_s),
             qPrintable(watcher.messages[0]));
    QCOMPARE(m_window->profilePath(), m_path);
    QCOMPARE(changeLines(), QStringList{u"Medal of Heroism: achieved"_s});
}

// The same two names with the first given on the command line: the window opens neither and
// does not go on to the default profile either.
void TestWorkingOnProfile::argumentThatIsNoUtf8()
{
    const QByteArray folder = QFile::encodeName(m_home->path()) + "/names";
    QVERIFY(RawFiles::makeFolder(folder));
    const RawFiles::TreeRemover remover(folder);
    // Not const, because its data is handed over as a writable argv entry; the same goes for the
    // program name below.
    QByteArray name = folder + "/P\xff.MassEffectProfile";
    QVERIFY(RawFiles::write(name, ProfileBuilder::typical().build()));
    QVERIFY(RawFiles::write(folder + "/P\xef\xbf\xbd.MassEffectProfile", ProfileBuilder::typical().build()));
    // A profile in the usual save folder, so that falling back to it would show in profilePath().
    m_home->putProfile(ProfileBuilder::typical().build());
    QByteArray program("orvane-profile-editor");
    char* argv[] = {program.data(), name.data()};
    const QStringList arguments = NativePath::arguments(2, argv);

    ModalWatcher watcher;
    // The box comes up while the window opens, which is why the watcher was created one step
    // before.
    open(EditorArguments::profileArgument(u"/DEBUG"_s, arguments));
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].contains(QFile::decodeName(folder) + u"/P\\xff.MassEffectProfile"_s),
             qPrintable(watcher.messages[0]));
    // Empty means that no profile was opened: not the near namesake and not the default one.
    QCOMPARE(m_window->profilePath(), QString());
}
#endif

// shown holds the IDs expected in list order. The rows cover the searched texts, the chosen
// language, case, words in any order with extra spaces between them, and Russian е and ё counting
// as the same letter in either direction.
void TestWorkingOnProfile::filter_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("name") << u"English"_s << u"pistol expert"_s << QList<int>{8};
    QTest::newRow("requirement") << u"English"_s << u"kills with the shotgun"_s << QList<int>{9};
    QTest::newRow("reward") << u"English"_s << u"Carnage damage"_s << QList<int>{9};
    QTest::newRow("several") << u"English"_s << u"Expert"_s << QList<int>{8, 9, 10, 11};
    QTest::newRow("none") << u"English"_s << u"no such achievement"_s << QList<int>{};
    QTest::newRow("Russian") << u"Russian"_s << u"ПИСТОЛЕТ"_s << QList<int>{8};
    QTest::newRow("English text, Russian chosen") << u"Russian"_s << u"pistol expert"_s << QList<int>{};
    QTest::newRow("words in any order") << u"English"_s << u"mastery  THROW"_s << QList<int>{13};
    // 13 has one of the words and 8 the other, but no achievement has both, so nothing may be
    // shown.
    QTest::newRow("every word must be found") << u"English"_s << u"throw pistol"_s << QList<int>{};
    QTest::newRow("е for ё") << u"Russian"_s << u"пес войны"_s << QList<int>{30};
    QTest::newRow("ё for е, capitals") << u"Russian"_s << u"ВОЙНЫ ПЁС"_s << QList<int>{30};
    QTest::newRow("ё typed, ё written") << u"Russian"_s << u"подъём мастер"_s << QList<int>{12};
    QTest::newRow("Russian, any order") << u"Russian"_s << u"броска мастер"_s << QList<int>{13};
}

void TestWorkingOnProfile::filter()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), language);
    clickRow(30);
    auto* field = child<QLineEdit>("eFilter");
    QTest::mouseClick(field, Qt::LeftButton);
    // As typed; keyClicks takes only ASCII.
    field->insert(text);

    QAbstractItemModel* rows = list()->model();
    QStringList names;
    for (int row = 0; row < rows->rowCount(); ++row)
        names.append(rows->index(row, 0).data().toString());
    QStringList expected;
    for (const int id : shown)
        expected.append(nameOf(id));
    QCOMPARE(names, expected);
    QCOMPARE(rows->rowCount(), shown.size());
    // The panel shows the first matching achievement, which is the list's current row.
    if (!shown.isEmpty()) {
        QCOMPARE(m_window->table().currentRecord().id, std::optional<qint32>(shown.first()));
        QCOMPARE(list()->currentIndex().row(), 0);
        QCOMPARE(child<QLineEdit>("DBEdit1")->text(), list()->currentIndex().data().toString());
        // A tick in the filtered list goes to that row's achievement.
        const AchievementTable& table = m_window->table();
        const qint32 before = table.record(table.rowOfId(shown.last())).isSet.value_or(0);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkIndicatorCentre(list(), int(shown.size()) - 1));
        QCOMPARE(table.record(table.rowOfId(shown.last())).isSet, std::optional<qint32>(before == 0 ? 1 : 0));
        QCOMPARE(table.currentRecord().id, std::optional<qint32>(shown.last()));
    } else {
        QVERIFY(!list()->currentIndex().isValid());
    }

    // Over text the field offers its clear button.
    const QList<QToolButton*> buttons = field->findChildren<QToolButton*>();
    QCOMPARE(buttons.size(), 1);
    QVERIFY(buttons.first()->isVisible());

    // Esc brings every row back, with the panel's achievement current.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(rows->rowCount(), 46);
    const qint32 current = m_window->table().currentRecord().id.value_or(-1);
    QCOMPARE(list()->currentIndex().row(), current);
    QCOMPARE(list()->selectionModel()->selectedIndexes().size(), 1);
}

void TestWorkingOnProfile::restoreFromEachCopy_data()
{
    QTest::addColumn<int>("copy");
    // Written over the chosen copy after the saves, unless empty.
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("error");
    QTest::newRow("backup") << 0 << QByteArray() << QString();
    QTest::newRow("original") << 1 << QByteArray() << QString();
    ProfileBuilder foreign = ProfileBuilder::typical();
    // One different target is enough for the copy to count as another profile's, since targets are
    // not something the player's progress changes.
    foreign.counters[0].requiredValue = 100;
    QTest::newRow("backup of another profile") << 0 << foreign.build() << u"belongs to another profile"_s;
    QTest::newRow("original cut short") << 1 << ProfileBuilder::typical().build().left(4000)
                                        << u"not a Mass Effect profile"_s;
}

void TestWorkingOnProfile::restoreFromEachCopy()
{
    QFETCH(int, copy);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, error);
    // Pistol Expert (8) is achieved while its counter block says it is not; the first save makes
    // the block agree.
    ProfileBuilder builder = ProfileBuilder::typical();
    // Set before the profile is written. It makes the original differ from anything a save would
    // write, so a restore that went through the normal save could not pass.
    builder.counters[counterOf(builder, 8)].blockIsSet = 0;
    open(m_home->putProfile(builder.build()));
    ModalWatcher watcher;
    // Two saves: the backup holds the first, the original the profile before either.
    perform(Edit::TickRow);
    save();
    perform(Edit::UntickRow);
    save();
    QCOMPARE(TempProfile::readFile(SideCopies::originalPath(m_path)), builder.build());
    const QString copyPath = copy == 0 ? SideCopies::backupPath(m_path) : SideCopies::originalPath(m_path);
    if (!replacement.isEmpty())
        TempProfile::writeFile(copyPath, replacement);
    // The state after both saves: 1 ticked and 8 unticked. The restore must move exactly these
    // bytes into the backup.
    const QByteArray before = TempProfile::readFile(m_path);

    QStringList copies;
    QStringList copyTips;
    QStringList shownChanges;
    QString caption;
    // What each copy is and when it was made, in words; its path as the tooltip.
    const auto written = [](const QString& path) {
        // A fixed locale and format, so the month's name is English wherever the tests run.
        return QLocale(u"en_GB"_s).toString(QFileInfo(path).lastModified(), u"d MMMM yyyy HH:mm"_s);
    };
    // Worked out before the restore, which writes the backup anew and so changes its time.
    const QStringList expectedCopies{u"Backup, "_s + written(SideCopies::backupPath(m_path)),
                                     u"Original, "_s + written(SideCopies::originalPath(m_path))};
    // The player looks at another achievement than the one the copy changes.
    QVERIFY(m_window->table().moveToId(13));
    // Runs inside trigger() below. It only collects and closes the dialog; the comparisons come
    // later, where a failure can end the test.
    watcher.onDialog = [&](QDialog* dialog) {
        auto* choices = dialog->findChild<QListWidget*>(u"lbCopies"_s);
        for (int row = 0; row < choices->count(); ++row) {
            copies.append(choices->item(row)->text());
            copyTips.append(choices->item(row)->toolTip());
        }
        choices->setCurrentRow(copy);
        auto* changes = dialog->findChild<QListWidget*>(u"lbChangeList"_s);
        for (int row = 0; row < changes->count(); ++row)
            shownChanges.append(changes->item(row)->text());
        caption = dialog->findChild<QLabel*>(u"lCaption"_s)->text();
        // OK is disabled for a copy that cannot be used, and then rejecting is the way out.
        if (dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled())
            dialog->accept();
        else
            dialog->reject();
    };
    action("aRestore")->trigger();

    QCOMPARE(copies, expectedCopies);
    QCOMPARE(copyTips, (QStringList{QDir::toNativeSeparators(SideCopies::backupPath(m_path)),
                                    QDir::toNativeSeparators(SideCopies::originalPath(m_path))}));
    // The restore reads the profile again, and the player's place in it must survive that.
    QCOMPARE(m_window->table().currentRecord().id, 13);
    QCOMPARE(list()->currentIndex().data().toString(), u"Throw Mastery"_s);
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    if (!error.isEmpty()) {
        // Named with what is wrong; nothing is written.
        QVERIFY2(caption.contains(copyPath) && caption.contains(error), qPrintable(caption));
        QVERIFY(shownChanges.isEmpty());
        QCOMPARE(TempProfile::readFile(m_path), before);
        return;
    }
    // The backup has 1 and 8 ticked and the profile only 1, so one line is expected. The original
    // has only 8 ticked, so both differ.
    const QStringList expected =
        copy == 0 ? QStringList{u"Pistol Expert: achieved"_s}
                  : QStringList{u"Medal of Heroism: no longer achieved"_s, u"Pistol Expert: achieved"_s};
    QCOMPARE(shownChanges, expected);
    // Byte for byte the copy, also the counter blocks' achieved fields of the original, which
    // disagree with their flags and which the first save made agree.
    QVERIFY(savedBytes(builder) != builder.build());
    QCOMPARE(TempProfile::readFile(m_path), copy == 0 ? savedBytes(edited(builder, Edit::TickRow)) : builder.build());
    // The restore replaced a state that the backup now holds, and the original stays.
    QCOMPARE(TempProfile::readFile(SideCopies::backupPath(m_path)), before);
    QCOMPARE(TempProfile::readFile(SideCopies::originalPath(m_path)), builder.build());
}

void TestWorkingOnProfile::restoreOfOnlyHiddenDifferences()
{
    // The backup differs only in Pistol Expert's (8) counter block, whose achieved field says no
    // while its flag says yes: no change line shows it, yet the restore puts it back.
    const ProfileBuilder builder = ProfileBuilder::typical();
    ProfileBuilder copy = builder;
    copy.counters[counterOf(copy, 8)].blockIsSet = 0;
    // Makes sure that the two really differ; otherwise the comparison after the restore would
    // prove nothing.
    QVERIFY(copy.build() != builder.build());
    open(m_home->putProfile(builder.build()));
    TempProfile::writeFile(SideCopies::backupPath(m_path), copy.build());
    ModalWatcher watcher;
    QStringList shownChanges;
    watcher.onDialog = [&](QDialog* dialog) {
        // Row 0 is the backup, the one side copy written here.
        dialog->findChild<QListWidget*>(u"lbCopies"_s)->setCurrentRow(0);
        auto* changes = dialog->findChild<QListWidget*>(u"lbChangeList"_s);
        for (int row = 0; row < changes->count(); ++row)
            shownChanges.append(changes->item(row)->text());
        if (dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled())
            dialog->accept();
        else
            dialog->reject();
    };
    action("aRestore")->trigger();

    // In place of change lines the preview holds one sentence that tells of such differences,
    // taken from the language file so the test does not repeat its wording. OK stays enabled, or
    // the file could not change below.
    QCOMPARE(shownChanges, QStringList{LanguageFile::text(u"English"_s, u"RESTORE_HIDDEN"_s)});
    QCOMPARE(TempProfile::readFile(m_path), copy.build());
}

void TestWorkingOnProfile::applyFromAnotherFile_data()
{
    QTest::addColumn<QByteArray>("source");
    // 0: add what is missing, 1: make it the same as the source.
    QTest::addColumn<int>("way");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("error");
    // Differs from the typical profile in three ways: 3 is gained, 8 is lost, and the counter of 9
    // goes up from 13 to 140. Adding takes the two gains, making it the same takes all three.
    ProfileBuilder other = ProfileBuilder::typical();
    other.flags[3] = 1;
    other.flags[8] = 0;
    other.counters[counterOf(other, 9)].value = 140;
    // Names just two achievements. 10 is already achieved with its counter at 203, so the 9 given
    // here changes nothing when adding but replaces it when making it the same. 8 is not named and
    // stays achieved in both ways.
    const QByteArray dump(R"({"achievements":[{"id":3,"isSet":1},{"id":10,"isSet":1,"value":9}]})");
    QTest::newRow("profile, add what is missing")
        << other.build() << 0
        << QStringList{u"Council Legion of Merit: achieved"_s,
                       u"Shotgun Expert: counter 13 \u2192 140 (required 150)"_s}
        << QString();
    QTest::newRow("profile, make it the same")
        << other.build() << 1
        << QStringList{u"Council Legion of Merit: achieved"_s, u"Pistol Expert: no longer achieved"_s,
                       u"Shotgun Expert: counter 13 \u2192 140 (required 150)"_s}
        << QString();
    QTest::newRow("dump, add what is missing")
        << dump << 0 << QStringList{u"Council Legion of Merit: achieved"_s} << QString();
    QTest::newRow("dump, make it the same")
        << dump << 1
        << QStringList{u"Council Legion of Merit: achieved"_s,
                       u"Assault Rifle Expert: counter 203 \u2192 9 (required 150)"_s}
        << QString();
    QTest::newRow("ID outside 0-45") << QByteArray(R"({"achievements":[{"id":46,"isSet":1}]})") << 0 << QStringList{}
                                     << u"46"_s;
    // 4294967296 is 2 to the power of 32, which cut to 32 bits would turn into 0 unnoticed.
    QTest::newRow("value past 32 bits") << QByteArray(R"({"achievements":[{"id":9,"isSet":1,"value":4294967296}]})")
                                        << 1 << QStringList{} << u"value"_s;
    QTest::newRow("wrong keys") << QByteArray(R"({"records":[]})") << 0 << QStringList{} << u"records"_s;
    QTest::newRow("not a profile") << QByteArray("plain text") << 1 << QStringList{} << u"not a Mass Effect profile"_s;
}

// Apply previews the way chosen, then takes it in as one pending step that Save writes.
void TestWorkingOnProfile::applyFromAnotherFile()
{
    QFETCH(QByteArray, source);
    QFETCH(int, way);
    QFETCH(QStringList, changes);
    QFETCH(QString, error);
    const QByteArray bytes = ProfileBuilder::typical().build();
    open(m_home->putProfile(bytes));
    const QString path = m_home->path() + u"/source"_s;
    TempProfile::writeFile(path, source);

    ModalWatcher watcher;
    QStringList ways;
    QStringList shown;
    QString caption;
    bool okEnabled = false;
    // Apply opens two dialogs in turn: the file is chosen in this one, and then the preview comes
    // to onDialog.
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    };
    watcher.onDialog = [&](QDialog* dialog) {
        auto* choices = dialog->findChild<QListWidget*>(u"lbCopies"_s);
        for (int row = 0; row < choices->count(); ++row)
            ways.append(choices->item(row)->text());
        // Adding what is missing is the first way, the one shown first.
        QCOMPARE(choices->currentRow(), 0);
        // Choosing the way renews the preview, so the lines and the caption are read only after
        // it.
        choices->setCurrentRow(way);
        auto* list = dialog->findChild<QListWidget*>(u"lbChangeList"_s);
        for (int row = 0; row < list->count(); ++row)
            shown.append(list->item(row)->text());
        caption = dialog->findChild<QLabel*>(u"lCaption"_s)->text();
        // Kept for the check below, as the dialog has been closed by then.
        okEnabled = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        if (okEnabled)
            dialog->accept();
        else
            dialog->reject();
    };
    action("aApply")->trigger();

    QCOMPARE(ways.size(), 2);
    QVERIFY2(ways[0].startsWith(u"Add what is missing: "_s) && ways[0].contains(QDir::toNativeSeparators(path)),
             qPrintable(ways[0]));
    QVERIFY2(ways[1].startsWith(u"Make it the same as the source: "_s), qPrintable(ways[1]));
    QCOMPARE(shown, changes);
    // OK is offered exactly when the source could be read.
    QCOMPARE(okEnabled, error.isEmpty());
    QVERIFY(watcher.messages.isEmpty());
    // Nothing is written until Save.
    QCOMPARE(TempProfile::readFile(m_path), bytes);
    if (!error.isEmpty()) {
        // The reason names the file.
        QVERIFY2(caption.contains(path) && caption.contains(error), qPrintable(caption));
        QVERIFY(changeLines().isEmpty());
        return;
    }
    QCOMPARE(changeLines(), changes);
    // One step undoes all of it, and redo brings it back for Save.
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(changeLines().isEmpty());
    // Leaves the step done again, so the save below has something to write.
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(changeLines(), changes);
    save();
    QVERIFY(TempProfile::readFile(m_path) != bytes);
    QVERIFY(changeLines().isEmpty());
    // The save after an Apply keeps a backup like any other: the bytes from before it.
    QCOMPARE(TempProfile::readFile(SideCopies::backupPath(m_path)), bytes);
}

// Uses m_path, so it fits only the profile given to open, which is the one holding the pending
// changes even when another is about to be opened.
QString TestWorkingOnProfile::question(int changes) const
{
    return (changes == 1 ? u"Save %1 change to %2?"_s : u"Save %1 changes to %2?"_s)
        .arg(changes)
        .arg(QDir::toNativeSeparators(m_path));
}

void TestWorkingOnProfile::discardingAsksFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("answer");
    for (const char* how : {"close", "exit", "open", "found", "drop", "revert", "restore", "apply"}) {
        const QString way = QString::fromLatin1(how);
        QTest::addRow("%s, nothing pending", how) << way << false << u"Cancel"_s;
        // Revert and Restore drop the changes by their purpose, and ask only that; Apply adds to
        // them and asks nothing.
        const QStringList answers = way == u"revert"_s || way == u"restore"_s ? QStringList{u"Drop"_s, u"Cancel"_s}
                                    : way == u"apply"_s                       ? QStringList{u"no question"_s}
                                                        : QStringList{u"Save"_s, u"Discard"_s, u"Cancel"_s};
        for (const QString& answer : answers)
            QTest::addRow("%s, %s", how, qPrintable(answer)) << way << true << answer;
    }
}

// Every action that would lose the pending changes asks first; Save saves them and goes on,
// Discard drops them and goes on, Cancel keeps them and does nothing. Revert and Restore ask
// whether to drop them, and never save; Apply adds to them.
void TestWorkingOnProfile::discardingAsksFirst()
{
    QFETCH(QString, how);
    QFETCH(bool, pending);
    QFETCH(QString, answer);
#ifdef Q_OS_WIN
    if (how == u"found"_s)
        QSKIP("the documents folder comes from the registry there");
#endif
    const ProfileBuilder builder = ProfileBuilder::typical();
    // The profile Found profiles lists; the one edited is elsewhere.
    const QString other = m_home->putProfile(builder.build());
    const TempProfile profile(builder.build());
    open(profile.path());
    if (pending)
        perform(Edit::TickRow);

    ModalWatcher watcher;
    watcher.answer = answer == u"Save"_s      ? QMessageBox::Save
                     : answer == u"Discard"_s ? QMessageBox::Discard
                                              : QMessageBox::Cancel;
    if (answer == u"Drop"_s)
        watcher.answerNamed = how == u"revert"_s ? u"&Revert"_s : u"&Restore"_s;
    // Whether the action went on past the question.
    bool wentOn = false;
    // Open and Apply ask once the file is chosen.
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        dialog->selectFile(other);
        static_cast<QDialog*>(dialog)->accept();
    };
    watcher.onDialog = [&](QDialog* dialog) {
        wentOn = true;
        dialog->reject();
    };
    if (how == u"close"_s) {
        m_window->close();
        wentOn = !m_window->isVisible();
    } else if (how == u"exit"_s) {
        action("aExit")->trigger();
        wentOn = !m_window->isVisible();
    } else if (how == u"open"_s) {
        action("aOpenFile")->trigger();
        wentOn = m_window->profilePath() == other;
    } else if (how == u"found"_s) {
        auto* menu = child<QMenu>("miFound");
        emit menu->aboutToShow();
        menu->actions().constFirst()->trigger();
        wentOn = m_window->profilePath() == other;
    } else if (how == u"drop"_s) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_window.get(), &enter);
        QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_window.get(), &dropEvent);
        QCoreApplication::processEvents();
        wentOn = m_window->profilePath() == other;
    } else if (how == u"revert"_s) {
        action("aRevert")->trigger();
        wentOn = !action("aUndo")->isEnabled();
    } else if (how == u"restore"_s) {
        action("aRestore")->trigger();
    } else {
        action("aApply")->trigger();
    }

    const bool asked = pending && how != u"apply"_s;
    const bool kept = asked && answer == u"Cancel"_s;
    const QString drop = how == u"revert"_s ? u"Drop 1 change to %1 and go back to the profile as saved?"_s
                                            : u"Drop 1 change to %1 and restore a copy?"_s;
    const bool drops = how == u"revert"_s || how == u"restore"_s;
    QCOMPARE(watcher.messages,
             asked ? QStringList{drops ? drop.arg(QDir::toNativeSeparators(profile.path())) : question(1)}
                   : QStringList{});
    QCOMPARE(wentOn, !kept);
    const bool saved = pending && answer == u"Save"_s;
    QCOMPARE(profile.read(), saved ? savedBytes(edited(builder, Edit::TickRow)) : builder.build());
    QCOMPARE(TempProfile::readFile(other), builder.build());
    // The table holds the tick while it is pending or saved, unless another profile was opened. A
    // restore given up in its dialog, and an apply, leave the changes pending.
    const bool stays = kept || (pending && (how == u"restore"_s || how == u"apply"_s));
    const bool ticked = (stays || saved) && m_window->profilePath() != other;
    QCOMPARE(m_window->table().record(1).isSet.value_or(-1), ticked ? 1 : 0);
    QCOMPARE(changeLines().isEmpty(), !stays);
}

// A save with nothing pending leaves the profile and both copies as they are, and says so.
void TestWorkingOnProfile::saveWithNothingToSaveWritesNothing()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    ModalWatcher watcher;
    // Two saves bring both side copies into being, with contents that differ from the profile's.
    perform(Edit::TickRow);
    save();
    perform(Edit::UntickRow);
    save();
    const QString backup = SideCopies::backupPath(m_path);
    const QString original = SideCopies::originalPath(m_path);
    const QByteArray profileBefore = TempProfile::readFile(m_path);
    const QByteArray backupBefore = TempProfile::readFile(backup);
    const QByteArray originalBefore = TempProfile::readFile(original);
    // If the backup equalled the profile, a backup wrongly written again would go unnoticed.
    QVERIFY(backupBefore != profileBefore);
    // A tick and its undoing are no change either.
    perform(Edit::TickRow);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    const QDateTime stamp = QFileInfo(m_path).lastModified();

    save();
    QCOMPARE(m_window->statusBar()->currentMessage(), u"Nothing to save"_s);
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(TempProfile::readFile(m_path), profileBefore);
    QCOMPARE(TempProfile::readFile(backup), backupBefore);
    QCOMPARE(TempProfile::readFile(original), originalBefore);
    // The time shows a write even where the same bytes were written again.
    QCOMPARE(QFileInfo(m_path).lastModified(), stamp);
}

void TestWorkingOnProfile::damagedLoadThenSaveKeepsTheBackup()
{
    // A profile cut short among its counters, beside a good backup: the player's only good copy.
    const QByteArray whole = ProfileBuilder::typical().build();
    // Cuts 200 bytes after the start of a counter's name, so the file still begins like a whole
    // profile and breaks off further in.
    const QByteArray cut = whole.left(whole.indexOf("PistolKills") + 200);
    const QString path = m_home->putProfile(cut);
    const QString backup = SideCopies::backupPath(path);
    TempProfile::writeFile(backup, whole);
    ModalWatcher watcher;
    open(path);
    QVERIFY(!watcher.messages.isEmpty());

    save();
    QCOMPARE(TempProfile::readFile(backup), whole);
    QVERIFY(!QFileInfo::exists(SideCopies::originalPath(path)));
    // With the load failed the window has no whole profile to write, so the save must change
    // neither this file nor its copies.
    QCOMPARE(TempProfile::readFile(path), cut);
}

void TestWorkingOnProfile::changedOnDiskReloadsAndKeeps_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("dropCounter");
    QTest::newRow("Cancel") << QMessageBox::Cancel << false;
    QTest::newRow("reload and keep") << QMessageBox::Ok << false;
    QTest::newRow("a change that no longer applies") << QMessageBox::Ok << true;
}

// Another program wrote the profile after the load: Save offers to read it again and make the
// pending changes on it once more, as one step.
void TestWorkingOnProfile::changedOnDiskReloadsAndKeeps()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, dropCounter);
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    perform(Edit::TickRow);
    perform(Edit::TypeCounter);
    // Built from the same start as the window's profile, so the tick on 3 is purely the other
    // program's and can be told from the window's own changes.
    ProfileBuilder other = builder;
    other.flags[3] = 1;
    // The counter moved to another achievement: 9 has none left to change.
    if (dropCounter)
        other.counters[counterOf(other, 9)].id = 24;
    // Written directly and behind the window's back, after both edits are pending.
    TempProfile::writeFile(m_path, other.build());

    ModalWatcher watcher;
    watcher.answer = answer;
    save();
    // When a change cannot be made again a second message says so.
    QCOMPARE(watcher.messages.size(), dropCounter ? 2 : 1);
    QCOMPARE(watcher.messages[0], u"'%1' has changed on disk since it was loaded. Saving now would write over what "
                                  u"another program saved."_s.arg(QDir::toNativeSeparators(m_path)));
    // Even OK writes nothing yet: it reads the file and makes the changes pending on it again, and
    // the next save writes them.
    QCOMPARE(TempProfile::readFile(m_path), other.build());
    const QStringList ours{u"Medal of Heroism: achieved"_s, u"Shotgun Expert: counter 13 \u2192 77 (required 150)"_s};
    if (answer == QMessageBox::Cancel) {
        QCOMPARE(changeLines(), ours);
        // After Cancel the table still holds the profile as first loaded, without the other
        // program's tick.
        QCOMPARE(m_window->table().record(m_window->table().rowOfId(3)).isSet, 0);
        return;
    }
    const AchievementTable& table = m_window->table();
    // Proof that the file was read again and that the pending changes were not just kept on the
    // old state.
    QCOMPARE(table.record(table.rowOfId(3)).isSet, 1);
    if (dropCounter) {
        QVERIFY2(watcher.messages[1].endsWith(
                     u"no longer apply to it: Shotgun Expert: counter 13 \u2192 77 (required 150)"_s),
                 qPrintable(watcher.messages[1]));
        QCOMPARE(changeLines(), QStringList{ours[0]});
    } else {
        QCOMPARE(changeLines(), ours);
    }
    // One step, undone whole; the other program's tick is the profile's now.
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(changeLines().isEmpty());
    QCOMPARE(table.record(table.rowOfId(3)).isSet, 1);
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Drops the messages already checked, so the next check sees only those of the second save.
    watcher.messages.clear();
    save();
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    QVERIFY(changeLines().isEmpty());
    // The merged result: the other program's profile plus the tick, plus the counter if 9 still
    // has one.
    ProfileBuilder expected = other;
    expected.flags[1] = 1;
    if (!dropCounter)
        expected.counters[counterOf(expected, 9)].value = 77;
    QCOMPARE(TempProfile::readFile(m_path), savedBytes(expected));
}

void TestWorkingOnProfile::changedOnDiskUnreadableKeepsTheWork_data()
{
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("why");
    QTest::newRow("damaged") << false << u"not a Mass Effect profile"_s;
    QTest::newRow("removed") << true << u"there is no"_s;
}

// The profile replaced by a damaged file, or removed, while a change is pending: the reload that
// Save offers finds nothing to read, and the window keeps its table and changes and says why.
void TestWorkingOnProfile::changedOnDiskUnreadableKeepsTheWork()
{
    QFETCH(bool, removed);
    QFETCH(QString, why);
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    perform(Edit::TickRow);
    const QByteArray damaged = builder.build().left(300);
    if (removed)
        QVERIFY(QFile::remove(m_path));
    else
        TempProfile::writeFile(m_path, damaged);

    ModalWatcher watcher;
    watcher.key = Qt::Key_Return;
    save();
    QCOMPARE(watcher.messages.size(), 2);
    QVERIFY2(watcher.messages[0].contains(u"has changed on disk"_s), qPrintable(watcher.messages[0]));
    QVERIFY2(watcher.messages[1].startsWith(u"The profile was not read again, and the changes stay pending: "_s) &&
                 watcher.messages[1].contains(why),
             qPrintable(watcher.messages[1]));
    QCOMPARE(changeLines(), QStringList{u"Medal of Heroism: achieved"_s});
    QCOMPARE(m_window->table().recordCount(), 46);
    QCOMPARE(QFile::exists(m_path), !removed);
    if (!removed)
        QCOMPARE(TempProfile::readFile(m_path), damaged);
}

// A folder that takes no new file, with no backup from before: the question says that the save
// goes on without one, and OK writes.
void TestWorkingOnProfile::readOnlyFolderSavesWithoutBackup()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps new files out of a folder only through its access rules, which Wine does not enforce");
#endif
    ORVANE_RUN_UNPRIVILEGED();
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(m_home->putProfile(builder.build()));
    perform(Edit::TickRow);
    const QString folder = QFileInfo(m_path).absolutePath();
    const QFile::Permissions permissions = QFile::permissions(folder);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    ModalWatcher watcher;
    save();
    QFile::setPermissions(folder, permissions);

    // The question first; then, the save done, that no original could be kept either.
    QCOMPARE(
        watcher.messages,
        (QStringList{u"No backup can be made beside the profile, and there is none from before ('%1'): the "
                     u"profile will be saved without a backup. Continue?"_s.arg(SideCopies::backupPath(m_path)),
                     u"The save is done, but the copy of the profile as it first was, '%1', could not be made."_s.arg(
                         SideCopies::originalPath(m_path))}));
    QCOMPARE(TempProfile::readFile(m_path), savedBytes(edited(builder, Edit::TickRow)));
    QVERIFY(!QFile::exists(SideCopies::backupPath(m_path)));
    QVERIFY(!QFile::exists(SideCopies::originalPath(m_path)));
    QVERIFY(changeLines().isEmpty());
    QCOMPARE(m_window->statusBar()->currentMessage(),
             u"Saved 1 change to Profile.MassEffectProfile; no backup was made"_s);
}

void TestWorkingOnProfile::originalOnlyFromSaveThatHappens_data()
{
    QTest::addColumn<QString>("fault");
    // A part of the one message expected; empty where no message is checked. saved tells whether
    // the first version must have been kept.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saved");
    QTest::newRow("backup question cancelled") << u"backup"_s << u"Can't backup selected profile. Continue?"_s << false;
    QTest::newRow("changed on disk") << u"changed"_s << u"has changed on disk"_s << false;
    QTest::newRow("read-only profile") << u"read-only"_s << u"for writing"_s << false;
    QTest::newRow("a save that writes") << QString() << QString() << true;
}

// The profile as it was before its first save is kept by the first save that writes, never by
// one that was refused or cancelled before writing.
void TestWorkingOnProfile::originalOnlyFromSaveThatHappens()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, saved);
    if (fault == u"read-only"_s)
        ORVANE_RUN_UNPRIVILEGED();
    const QByteArray bytes = ProfileBuilder::typical().build();
    open(m_home->putProfile(bytes));
    perform(Edit::TickRow);
    QByteArray onDisk = bytes;
    std::optional<ReadOnlyFile> readOnly;
    if (fault == u"backup"_s) {
        QVERIFY(QDir().mkdir(SideCopies::backupPath(m_path)));
    } else if (fault == u"changed"_s) {
        onDisk[onDisk.size() - 1] = char(onDisk.back() ^ 1);
        TempProfile::writeFile(m_path, onDisk);
    } else if (fault == u"read-only"_s) {
        readOnly.emplace(m_path);
        QVERIFY(readOnly->refusesWrites());
    }

    ModalWatcher watcher;
    watcher.answer = QMessageBox::Cancel;
    save();
    if (!message.isEmpty()) {
        QCOMPARE(watcher.messages.size(), 1);
        QVERIFY2(watcher.messages[0].contains(message), qPrintable(watcher.messages[0]));
    }
    QCOMPARE(QFile::exists(SideCopies::originalPath(m_path)), saved);
    if (saved)
        QCOMPARE(TempProfile::readFile(SideCopies::originalPath(m_path)), bytes);
    else
        QCOMPARE(TempProfile::readFile(m_path), onDisk);
}

void TestWorkingOnProfile::ctrlXCutsSelectedText_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("exits");
    QTest::newRow("Current with its text selected") << u"current selected"_s << false;
    QTest::newRow("filter with its text selected") << u"filter selected"_s << false;
    QTest::newRow("Current, nothing selected") << u"current"_s << true;
    QTest::newRow("the list") << u"list"_s << true;
}

// Ctrl+X cuts where there is selected text to cut, and is Exit everywhere else, which asks about
// the pending tick.
void TestWorkingOnProfile::ctrlXCutsSelectedText()
{
    QFETCH(QString, where);
    QFETCH(bool, exits);
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    perform(Edit::TickRow);
    QWidget* target = list();
    QLineEdit* field = nullptr;
    if (where.startsWith(u"current"_s)) {
        // 9 has a counter, so the value field has text in it that can be selected and cut.
        clickRow(9);
        field = child<QLineEdit>("dbeValue");
    } else if (where.startsWith(u"filter"_s)) {
        field = child<QLineEdit>("eFilter");
        field->setFocus();
        // Some text is needed to select. That it matches no achievement does not matter here.
        QTest::keyClicks(field, u"zzz"_s);
    }
    if (field) {
        target = field;
        // Giving a field the focus may change its selection, so the selection is set explicitly
        // after this.
        field->setFocus();
        if (where.endsWith(u"selected"_s))
            field->selectAll();
        else
            field->deselect();
    }
    const QString textBefore = field ? field->text() : QString();
    // Emptied so that the later comparison cannot pass on something left there by an earlier row.
    QApplication::clipboard()->clear();

    ModalWatcher watcher;
    watcher.answer = QMessageBox::Discard;
    press(QKeySequence(Qt::CTRL | Qt::Key_X), target);
    // Exit closes the window, which shows as no longer visible; a cut leaves it open and asks
    // nothing.
    QCOMPARE(!m_window->isVisible(), exits);
    QCOMPARE(watcher.messages, exits ? QStringList{question(1)} : QStringList{});
    if (!exits) {
        // field is set here, since both rows that do not exit name a text field.
        QVERIFY(field->text().isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), textBefore);
    }
}

void TestWorkingOnProfile::habits()
{
    open(QString());
    ModalWatcher watcher;
    // F1 opens About.
    TAboutBoxForm about(u"Orvane Profile Editor"_s, m_window.get());
    m_window->setAboutBox(&about);
    bool aboutShown = false;
    watcher.onDialog = [&](QDialog* dialog) {
        aboutShown = dialog == &about;
        dialog->reject();
    };
    press(QKeySequence(Qt::Key_F1));
    QVERIFY(aboutShown);

    // Without a save folder the Open dialog starts in Documents, or at home without one.
    QString folder;
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        dialog->reject();
    };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(!QFileInfo::exists(documents));
    action("aOpenFile")->trigger();
    QCOMPARE(folder, QDir::home().absolutePath());
    QVERIFY(QDir().mkpath(documents));
    action("aOpenFile")->trigger();
    QCOMPARE(folder, QDir(documents).absolutePath());
    QVERIFY(QDir(documents).removeRecursively());

    // The file name's completer leaves no popup behind when the dialog closes.
    for (const char* name : {"Pa.MassEffectProfile", "Pb.MassEffectProfile"})
        TempProfile::writeFile(m_home->path() + u'/' + QLatin1String(name), "x");
    QWidget* popup = nullptr;
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        if (name && name->completer()) {
            // The popup as typing opens it; the folder is listed in the background, so it is
            // opened here once the dialog is up rather than waited for.
            QTest::keyClicks(name, u"P"_s);
            popup = name->completer()->popup();
            popup->show();
        }
        dialog->reject();
    };
    action("aOpenFile")->trigger();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());

    // With Russian chosen Qt's own buttons are Russian too.
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"Russian"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Отмена"_s);
    QCOMPARE(child<QDockWidget>("dChanges")->windowTitle(), u"Изменения"_s);
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"English"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
}

// Builds its window directly because open always asks for the normal mode, and the grid is looked
// at in debug mode here.
void TestWorkingOnProfile::debugGridShowsWholeTitles()
{
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(true), true,
                                             m_home->putProfile(ProfileBuilder::typical().build()));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* grid = child<QTableView>("gData");
    const QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < AchievementTable::ColumnCount; ++column) {
        const QString title = grid->model()->headerData(column, Qt::Horizontal).toString();
        // Measured with the header's own font: a section narrower than its title would cut the
        // text off.
        QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(title), qPrintable(title));
    }
    // Given the room it asks for, which the test's narrow screen does not give at first.
    m_window->resize(m_window->sizeHint().width(), m_window->height());
    // The layout settles after the resize through events, so the comparison is retried. The
    // columns together must fit without scrolling sideways.
    QTRY_VERIFY(header->length() <= grid->viewport()->width());
    // Rows one line high, also for the long texts.
    QVERIFY(grid->rowHeight(9) < 2 * grid->fontMetrics().height());
}

void TestWorkingOnProfile::listStartsAsWideAsItsNames()
{
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    // sizeHintForColumn gives the width that the widest row asks for, so a viewport at least that
    // wide cuts no name short.
    QVERIFY2(list()->viewport()->width() >= list()->sizeHintForColumn(0),
             qPrintable(u"%1 < %2"_s.arg(list()->viewport()->width()).arg(list()->sizeHintForColumn(0))));
}

void TestWorkingOnProfile::listWidensWithWindow_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : LanguageFile::languages())
        QTest::newRow(qPrintable(language)) << language;
}

void TestWorkingOnProfile::listWidensWithWindow()
{
    QFETCH(QString, language);
    open(m_home->putProfile(ProfileBuilder::typical().build()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), language);
    m_window->resize(1400, m_window->height());
    QTRY_COMPARE(m_window->width(), 1400);
    QVERIFY2(list()->viewport()->width() >= list()->sizeHintForColumn(0),
             qPrintable(u"%1 < %2"_s.arg(list()->viewport()->width()).arg(list()->sizeHintForColumn(0))));
}

void TestWorkingOnProfile::openTellsWhatTheLoadFound_data()
{
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("a save cut short") << u"journal"_s << u"A save of '%1' was cut short; it has now been completed."_s
                                      << QMessageBox::NoIcon;
    QTest::newRow("a damaged profile") << u"damaged"_s << u"Unknown error. Cant load file!"_s << QMessageBox::Critical;
    // A sparse file of 200 GB: refused at once, never read.
    QTest::newRow("a huge file")
        << u"huge"_s << u"'%1' is larger than 64 MiB, far larger than any Mass Effect profile; it was not read."_s
        << QMessageBox::NoIcon;
}

void TestWorkingOnProfile::openTellsWhatTheLoadFound()
{
    // What the load has to tell comes in a box once the window is on the profile: a note in a
    // message box, an unexpected failure as the program's error report.
    QFETCH(QString, found);
    QFETCH(QString, text);
    QFETCH(QMessageBox::Icon, icon);
    ProfileBuilder builder = ProfileBuilder::typical();
    const QByteArray before = builder.build();
    builder.flags[1] = 1;
    const QByteArray after = builder.build();
    const QString path = m_home->putProfile(found == u"damaged" ? before.left(builder.flagPos(30) + 2) : before);
    if (found == u"journal")
        QVERIFY(journalOf(before, after).writeAt(SaveJournal::pathOf(path)));
    if (found == u"huge" && !QFile(path).resize(qint64(200) * 1000 * 1000 * 1000))
        QSKIP("this filesystem takes no file that large");

    ModalWatcher watcher;
    QElapsedTimer timer;
    timer.start();
    open(path);
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(watcher.messages, QStringList{text.replace(u"%1"_s, QDir::toNativeSeparators(path))});
    QCOMPARE(watcher.icons, QList<QMessageBox::Icon>{icon});
    if (found == u"journal")
        QCOMPARE(TempProfile::readFile(path), after);
}

QTEST_MAIN(TestWorkingOnProfile)
#include "TestWorkingOnProfile.moc"
