#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "profile/ProfileReader.h"
#include "support/LanguageChoice.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/TOrvaneForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// The test embeds a second language archive, which holds only the list of languages. Makes the
// real one, the list-only one, or neither the archive in use. At namespace scope: the macros
// declare the functions of the resources where they are used.
void useLanguageArchives(bool real, bool listOnly)
{
    // Both archives are taken out first, so the result does not depend on which of them was in
    // before the call.
    Q_CLEANUP_RESOURCE(languages);
    Q_CLEANUP_RESOURCE(list_only_languages);
    if (real)
        Q_INIT_RESOURCE(languages);
    if (listOnly)
        Q_INIT_RESOURCE(list_only_languages);
}

namespace {

// English.ini's text for a value the table cannot take.
QString invalidValue(const QString& text)
{
    // The refused text fills the message's placeholder, so tests can compare whole messages.
    return LanguageFile::text(u"English"_s, u"INVALID_VALUE"_s).arg(text);
}

int isSet(const AchievementTable& table, int row)
{
    // A null flag reads as -1. The tests expect 0, 1 or 2 here, so a null shows up as a mismatch.
    return table.record(row).isSet.value_or(-1);
}

// For one test: the list-only archive in place of the real one, or no archive at all.
class SwappedLanguages
{
public:
    explicit SwappedLanguages(bool listOnly) { useLanguageArchives(false, listOnly); }
    // Done in the destructor, so that a check which returns early from the test still leaves the
    // real archive to the tests after it.
    ~SwappedLanguages() { useLanguageArchives(true, false); }
    // A copy going out of scope would bring the real archive back while the test still needs it
    // away.
    SwappedLanguages(const SwappedLanguages&) = delete;
    SwappedLanguages& operator=(const SwappedLanguages&) = delete;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Archives linked into the program register themselves at start, the list-only one too, so it
    // has to be taken out before the first window is built.
    void initTestCase() { useLanguageArchives(true, false); }
    void init();
    void cleanup();

    void startsWithoutDefaultProfile();
    void startsOnDefaultProfile();
    void startsPastOversizedLibraryList();
    void startUpWithoutLanguages_data();
    void startUpWithoutLanguages();
    void realBinaryTakesTheSwitch_data();
    void realBinaryTakesTheSwitch();
    void screenshotRunEndsOnABox_data();
    void screenshotRunEndsOnABox();
    void tickingRowsIsSaved();
    void blankRowCannotBeTickedOrSelected();
    void oddFlagShowsIndeterminate();
    void currentFieldLockedForFlagOnly();
    void typedValueSavedByCtrlS();
    void typedValueSurvivesAchievedClick();
    void emptiedCurrentStoresNull();
    void currentFieldInput_data();
    void currentFieldInput();
    void refusedMoveKeepsOneCurrentRow();
    void languageSwitchRetexts();
    void languageSwitchRefusedWithTextInCurrent();
    void openedFileReplacesRowsAndFailedLoadKeepsThem();
    void debugGridEditsAreSaved();
    void debugGridRefusesTextThatIsNoInteger();
    void debugGridEmptiedNumberStoresNull_data();
    void debugGridEmptiedNumberStoresNull();
    void debugGridRowIsTheTableCursor();
    // Last: exiting ends every event loop of the test program.
    void ctrlXExitsFromCurrentField();

private:
    // An empty startPath leaves the window to find the default profile by itself; in a home
    // without one the table stays inactive.
    void open(const QString& startPath = {}, bool debugMode = false);
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }
    QListView* list() const { return child<QListView>("clbList"); }
    // The list has a row for each achievement, the blank ones included, so an achievement's id is
    // also its row number.
    QModelIndex row(int id) const { return list()->model()->index(id, 0); }
    // The list's view of the flag, which is coarser than the flag itself: a stored 2 also reads as
    // Checked here. Use isSet() where the exact number matters.
    Qt::CheckState tick(int id) const { return row(id).data(Qt::CheckStateRole).value<Qt::CheckState>(); }
    QString rowText(int id) const { return row(id).data().toString(); }
    int rowCount() const { return list()->model()->rowCount(); }
    // Gives -1 when no row is current.
    int currentRow() const { return list()->currentIndex().row(); }
    // The rows the list shows selected.
    QList<int> selectedRows() const;
    QLineEdit* current() const { return child<QLineEdit>("dbeValue"); }
    // The Current field's word on a refused value, shown beside it.
    bool rangeShown() const
    {
        const auto* hint = child<QLabel>("lValueHint");
        // Both conditions count: the right text on a hidden label tells the user nothing.
        return hint->isVisible() && hint->text() == u"a whole number from -2147483648 to 2147483647"_s;
    }
    void clickRow(int row) const;
    void toggleRow(int row) const;
    void typeIntoCurrent(const QString& text) const;
    void pressCtrl(QWidget* target, Qt::Key key) const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TOrvaneForm> m_window;
};

void TestMainWindow::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestMainWindow::cleanup()
{
    // Taken down here and not left to the next open(), so that the window does not outlive the
    // home its files lie in.
    m_window.reset();
    m_home.reset();
}

void TestMainWindow::open(const QString& startPath, bool debugMode)
{
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(debugMode), debugMode, startPath);
    // A game running elsewhere on the machine is not these tests' business.
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    // The tests read rows, titles and messages directly after open(), so the start-up load has to
    // be done by the time this wait ends.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QList<int> TestMainWindow::selectedRows() const
{
    // Gives one entry for each selected index. A refused move that left the old and the new row
    // highlighted would give two, which currentRow() alone could not show.
    QList<int> rows;
    for (const QModelIndex& index : list()->selectionModel()->selectedIndexes())
        rows.append(index.row());
    return rows;
}

void TestMainWindow::clickRow(int id) const
{
    // A row outside the viewport cannot be hit by a click, so it is scrolled into view before its
    // position is worked out.
    list()->scrollTo(row(id));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(list(), id));
}

void TestMainWindow::toggleRow(int id) const
{
    list()->scrollTo(row(id));
    // Aims at the check box instead of the row's middle. The click also moves to the row, so it
    // first has to get past a value still pending in the Current field, and it changes nothing
    // when that value is refused.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkIndicatorCentre(list(), id));
}

void TestMainWindow::pressCtrl(QWidget* target, Qt::Key key) const
{
    // Shortcuts reach only the active window; the offscreen platform does not hand the
    // activation back when a modal dialog closes, as a window manager would.
    if (!m_window->isActiveWindow()) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // The target matters: a line edit is asked before the window's shortcuts and may keep the key
    // for itself, as it does with Ctrl+A.
    QTest::keyClick(target, key, Qt::ControlModifier);
}

void TestMainWindow::typeIntoCurrent(const QString& text) const
{
    // The click gives the field the focus and Ctrl+A marks the old text, so that the first key
    // replaces it. Nothing is stored yet: the text stays pending until a move, a save or a
    // language switch takes it in.
    QTest::mouseClick(current(), Qt::LeftButton);
    pressCtrl(current(), Qt::Key_A);
    if (text.isEmpty())
        QTest::keyClick(current(), Qt::Key_Backspace);
    else
        QTest::keyClicks(current(), text);
}

void TestMainWindow::startsWithoutDefaultProfile()
{
    // The folder exists but holds no profile, so the window has nothing to load while the file
    // dialog still has a folder to start in.
    QDir().mkpath(m_home->saveFolder());
    open();

    QCOMPARE(m_window->windowTitle(), u"Orvane Profile Editor"_s);
    QCOMPARE(rowCount(), 0);
    QVERIFY(!m_window->table().isActive());
    // Stands in for the user opening the File menu, without a popup to close afterwards.
    emit child<QMenu>("miFile")->aboutToShow();
    QVERIFY(!child<QAction>("aSaveFile")->isEnabled());
    QVERIFY(current()->isReadOnly());
    QVERIFY(child<QLineEdit>("DBEdit1")->text().isEmpty());

    ModalWatcher watcher;
    QString folder;
    QString file;
    QStringList filters;
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        // What the dialog shows is copied out while it is still open; the comparisons run after it
        // has closed.
        folder = dialog->directory().absolutePath();
        file = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        dialog->reject();
    };
    // The dialog runs its event loop inside this key press, so the callback is done and the copies
    // are filled when the call returns.
    pressCtrl(list(), Qt::Key_O);
    QCOMPARE(folder, m_home->saveFolder());
    QCOMPARE(QFileInfo(file).fileName(), u"Profile.MassEffectProfile"_s);
    QCOMPARE(filters, QStringList{u"MassEffect Profile (*.MassEffectProfile)"_s});
    QCOMPARE(watcher.messages, QStringList());
    QVERIFY(!m_window->table().isActive());
}

// A libraryfolders.vdf too large to be one is passed over with a note; the rest of the search
// goes on and the default profile opens.
void TestMainWindow::startsPastOversizedLibraryList()
{
#ifndef Q_OS_LINUX
    QSKIP("Steam libraries are searched on Linux only");
#endif
    m_home->putProfile(ProfileBuilder::typical().build());
    const QString vdf = m_home->path() + u"/.local/share/Steam/steamapps/libraryfolders.vdf"_s;
    QVERIFY(QDir().mkpath(QFileInfo(vdf).path()));
    // The unnamed QFile creates an empty file and closes it at the end of the statement. The next
    // line then grows it by name to 2 * 1024 * 1024 = 2097152 bytes.
    QVERIFY(QFile(vdf).open(QIODevice::WriteOnly));
    QVERIFY(QFile::resize(vdf, 2 * 1024 * 1024));

    // Has to be announced before open(), because the warning comes during start-up. QtTest also
    // fails the test if the announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"libraryfolders\\.vdf is larger than"_s));
    open();
    QCOMPARE(rowCount(), 46);
}

void TestMainWindow::startsOnDefaultProfile()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    const QString path = m_home->putProfile(builder.build());
    open();

    QCOMPARE(m_window->profilePath(), QDir::toNativeSeparators(path));
    QCOMPARE(rowCount(), 46);
    // The list ticks a row for any flag other than 0, hence the comparison with != 0 and not with
    // 1.
    for (int id = 0; id < 46; ++id)
        QCOMPARE(tick(id) == Qt::Checked, builder.flags[static_cast<size_t>(id)] != 0);
    QCOMPARE(rowText(8), u"Pistol Expert"_s);
    // A load ends on the first record, so the panel is filled without a click.
    QCOMPARE(currentRow(), 0);
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(), u"Medal of Honor"_s);
    QVERIFY(child<QAction>("aSaveFile")->isEnabled());

    // Saving without an edit writes nothing, not even a backup.
    ModalWatcher watcher;
    pressCtrl(list(), Qt::Key_S);
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(TempProfile::readFile(path), builder.build());
    QVERIFY(!QFile::exists(path + u".backup"_s));
}

void TestMainWindow::startUpWithoutLanguages_data()
{
    QTest::addColumn<bool>("listOnly");
    QTest::addColumn<QString>("reported");
    QTest::newRow("no language archive") << false << u"Resource ZippedResource not found"_s;
    // With no archive the load stops at the resource itself. With the list-only one it gets past
    // the list of languages and stops at the first language file.
    QTest::newRow("English failing too") << true << u"\"English.ini\" not found"_s;
}

void TestMainWindow::startUpWithoutLanguages()
{
    QFETCH(bool, listOnly);
    QFETCH(QString, reported);
    // A good profile lies ready, so an empty table further down can only come from the language
    // error.
    m_home->putProfile(ProfileBuilder::typical().build());
    // The swap and the watcher both come before open(): the languages are read, and the error box
    // appears, while the window starts.
    const SwappedLanguages swapped(listOnly);
    ModalWatcher watcher;
    open();

    // The error is reported, and the creation ends there: no profile is loaded.
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].contains(reported), qPrintable(watcher.messages[0]));
    QCOMPARE(m_window->windowTitle(), u"Orvane Profile Editor"_s);
    QVERIFY(!m_window->table().isActive());
    QVERIFY(m_window->profilePath().isEmpty());
    QCOMPARE(rowCount(), 0);
    emit child<QMenu>("miFile")->aboutToShow();
    QVERIFY(!child<QAction>("aSaveFile")->isEnabled());
}

void TestMainWindow::realBinaryTakesTheSwitch_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower-case switch") << u"/debug"_s << u"Orvane Profile Editor(Debug mode)"_s;
    QTest::newRow("no switch") << QString() << u"Orvane Profile Editor"_s;
}

void TestMainWindow::realBinaryTakesTheSwitch()
{
    QFETCH(QString, argument);
    QFETCH(QString, title);
    m_home->putProfile(ProfileBuilder::typical().build());
    const QString shot = m_home->path() + u"/shot.png"_s;

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ORVANE_SCREENSHOT"_s, shot);
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(ORVANE_EDITOR_PATH), argument.isEmpty() ? QStringList() : QStringList{argument});
    QVERIFY(editor.waitForFinished(-1));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QCOMPARE(image.text(u"Title"_s), title);

#ifndef Q_OS_WIN
    // The picture does not depend on what a player chose: a stored place, size and language are
    // neither used nor replaced. The editor's own settings file is the home's here; on Windows it
    // would be the user's.
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             u"/orvane-profile-editor/settings.ini"_s;
    QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
    QWidget small;
    small.setGeometry(5, 5, 300, 200);
    {
        QSettings stored(settings, QSettings::IniFormat);
        stored.setValue(u"window/geometry"_s, small.saveGeometry());
        stored.setValue(u"window/language"_s, u"Russian"_s);
    }
    const QByteArray before = TempProfile::readFile(settings);
    QFile::remove(shot);
    editor.start(QStringLiteral(ORVANE_EDITOR_PATH), argument.isEmpty() ? QStringList() : QStringList{argument});
    QVERIFY(editor.waitForFinished(-1));
    QCOMPARE(editor.exitCode(), 0);
    QCOMPARE(QImage(shot).size(), image.size());
    QCOMPARE(TempProfile::readFile(settings), before);
#endif
}

void TestMainWindow::screenshotRunEndsOnABox_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("named");
    QTest::newRow("damaged profile in the save folder") << QByteArray("damaged") << false;
    QTest::newRow("empty profile in the save folder") << QByteArray() << false;
    QTest::newRow("damaged profile named") << QByteArray("damaged") << true;
    QTest::newRow("profile cut off in its header") << ProfileBuilder::typical().build().left(20) << true;
}

// A screenshot run that meets a box at start-up pictures the box and ends, unanswered: nobody is
// there to press OK.
void TestMainWindow::screenshotRunEndsOnABox()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, named);
    const QString profile = m_home->putProfile(bytes);
    const QString shot = m_home->path() + u"/shot.png"_s;

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ORVANE_SCREENSHOT"_s, shot);
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(ORVANE_EDITOR_PATH), named ? QStringList{profile} : QStringList());
    const bool ended = editor.waitForFinished(60000);
    if (!ended)
        editor.kill();
    QVERIFY2(ended, "the run waited on a box");
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 2);
    const QString told = QString::fromUtf8(editor.readAllStandardError());
    QVERIFY2(told.contains(u"is not a Mass Effect profile"_s), qPrintable(told));
    const QImage image(shot);
    QVERIFY(!image.isNull());
    QCOMPARE(image.text(u"Title"_s), u"Orvane Profile Editor"_s);
}

void TestMainWindow::tickingRowsIsSaved()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path());
    AchievementTable& table = m_window->table();

    // Achievement 2 starts ticked, 6 and 7 do not. Their flags go from 1 to 0 for row 2, from 0 to
    // 1 and back for row 6, and from 0 to 1 for row 7.
    toggleRow(2);
    QCOMPARE(isSet(table, 2), 0);
    QCOMPARE(tick(2), Qt::Unchecked);
    toggleRow(6);
    QCOMPARE(isSet(table, 6), 1);
    toggleRow(6);
    QCOMPARE(isSet(table, 6), 0);
    toggleRow(7);
    QCOMPARE(isSet(table, 7), 1);
    QCOMPARE(tick(7), Qt::Checked);
    // Ticking a row also makes it current, so the panel's box shows the same achievement.
    QCOMPARE(currentRow(), 7);
    QCOMPARE(child<QCheckBox>("lAchieved")->checkState(), Qt::Checked);

    // The detail panel's check box, on a counter achievement, is taken in by the save.
    clickRow(9);
    QTest::mouseClick(child<QCheckBox>("lAchieved"), Qt::LeftButton);
    QCOMPARE(tick(9), Qt::Checked);

    ModalWatcher watcher;
    pressCtrl(list(), Qt::Key_S);
    QVERIFY(watcher.messages.isEmpty());
    // Row 6 is missing here because its two clicks cancel out.
    builder.flags[2] = 0;
    builder.flags[7] = 1;
    builder.flags[9] = 1;
    // The whole file is compared, so a change to any other byte fails the test as well.
    QCOMPARE(profile.read(), savedBytes(builder));
}

void TestMainWindow::blankRowCannotBeTickedOrSelected()
{
    m_home->putProfile(ProfileBuilder::typical().build());
    open();
    clickRow(23);
    const QString shown = child<QLineEdit>("DBEdit1")->text();
    QCOMPARE(shown, rowText(23));

    // Row 24 is the blank one. It is clicked in its middle and on its check box, and both times
    // the list has to stay on row 23, which was made current for that.
    clickRow(24);
    toggleRow(24);
    QCOMPARE(currentRow(), 23);
    QCOMPARE(tick(24), Qt::Unchecked);
    QCOMPARE(isSet(m_window->table(), 24), 0);
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(), shown);
}

void TestMainWindow::oddFlagShowsIndeterminate()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    // These are neither 0 nor 1. The list has two states and shows them as ticked; the panel's box
    // has a third state for them.
    builder.flags[40] = 2;
    builder.flags[41] = 7;
    m_home->putProfile(builder.build());
    open();
    AchievementTable& table = m_window->table();
    auto* achieved = child<QCheckBox>("lAchieved");

    QCOMPARE(tick(40), Qt::Checked);
    clickRow(40);
    QCOMPARE(achieved->checkState(), Qt::PartiallyChecked);
    // Moving on commits the untouched box, which keeps the flag as it was.
    clickRow(39);
    QCOMPARE(isSet(table, 40), 2);
    clickRow(40);
    // The list toggles by what it shows: a 2 counts as ticked, so Space turns it into 0 and not
    // into 1.
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(isSet(table, 40), 0);
    QCOMPARE(tick(40), Qt::Unchecked);
    QCOMPARE(achieved->checkState(), Qt::Unchecked);

    // A click on the indeterminate box checks it, and the list follows.
    clickRow(41);
    QCOMPARE(achieved->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(achieved, Qt::LeftButton);
    QCOMPARE(achieved->checkState(), Qt::Checked);
    QCOMPARE(tick(41), Qt::Checked);
    // The flag is read after leaving the row, which shows that the 7 became 1 and that the commit
    // on leaving did not bring the old number back.
    clickRow(42);
    QCOMPARE(isSet(table, 41), 1);
}

void TestMainWindow::currentFieldLockedForFlagOnly()
{
    m_home->putProfile(ProfileBuilder::typical().build());
    open();
    // Asks for the palette at each call, since the field changes its colours when it is locked or
    // unlocked.
    const auto base = [this] { return current()->palette().color(QPalette::Base); };
    const QColor face = current()->palette().color(QPalette::Button);

    // Locked means read-only, empty and painted in the button colour. Achievement 8, whose counter
    // stands at 150 of 150, then shows the field unlocked.
    clickRow(0);
    QVERIFY(current()->isReadOnly());
    QVERIFY(current()->text().isEmpty());
    QCOMPARE(base(), face);
    clickRow(8);
    QVERIFY(!current()->isReadOnly());
    QCOMPARE(current()->text(), u"150"_s);
    QCOMPARE(child<QLineEdit>("dbeRequiredValue")->text(), u"150"_s);
    QVERIFY(base() != face);
}

void TestMainWindow::typedValueSavedByCtrlS()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path());
    clickRow(9);
    typeIntoCurrent(u"777"_s);

    ModalWatcher watcher;
    // The focus is still in the field, so the save itself has to take in the pending 777 before it
    // writes.
    pressCtrl(current(), Qt::Key_S);
    QVERIFY(watcher.messages.isEmpty());
    // The builder's counters go by their own index, not by achievement id: counters[1] belongs to
    // achievement 9.
    builder.counters[1].value = 777;
    QCOMPARE(profile.read(), savedBytes(builder));
}

void TestMainWindow::typedValueSurvivesAchievedClick()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path());
    clickRow(9);
    typeIntoCurrent(u"777"_s);
    // Ticking stores the flag at once; the value typed beside it stays pending until taken in.
    QTest::mouseClick(child<QCheckBox>("lAchieved"), Qt::LeftButton);
    QCOMPARE(isSet(m_window->table(), 9), 1);
    QCOMPARE(current()->text(), u"777"_s);

    ModalWatcher watcher;
    // Sent to the list this time, so the pending number has to be saved without the key passing
    // through its field.
    pressCtrl(list(), Qt::Key_S);
    QVERIFY(watcher.messages.isEmpty());
    builder.counters[1].value = 777;
    builder.flags[9] = 1;
    QCOMPARE(profile.read(), savedBytes(builder));
}

void TestMainWindow::emptiedCurrentStoresNull()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path());
    clickRow(9);
    typeIntoCurrent({});
    // Leaving the row commits the empty text, which is stored as null and not as 0.
    clickRow(10);
    QVERIFY(!m_window->table().record(9).value.has_value());

    ModalWatcher watcher;
    pressCtrl(list(), Qt::Key_S);
    // In the file the null counter is written as 0, in place of the 13 that stood there.
    builder.counters[1].value = 0;
    QCOMPARE(profile.read(), savedBytes(builder));

    clickRow(9);
    // A null value locks the field just as a missing counter does, so no new number can be typed
    // after coming back to the row.
    QVERIFY(current()->isReadOnly());
    QVERIFY(current()->text().isEmpty());
}

void TestMainWindow::currentFieldInput_data()
{
    // shown is the field's text before the move and stored the table's value after it. In a
    // refused row stored is still the 13 from the file.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<bool>("tickOther");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("refused");

    // Achievement 9 holds 13; the move goes to row 10 by a click, or to row 12 by ticking it.
    QTest::newRow("digits") << u"4567"_s << false << false << u"4567"_s << 4567 << false;
    // The x, the space and the dot are dropped as they are typed, which leaves 45.
    QTest::newRow("other characters are not taken") << u"4x5 ."_s << false << false << u"45"_s << 45 << false;
    QTest::newRow("signs") << u"-12"_s << false << false << u"-12"_s << -12 << false;
    QTest::newRow("escape brings back the stored value") << u"55"_s << true << false << u"13"_s << 13 << false;
    // The field lets a minus sign in between digits too, so 1-2 can be typed and is refused only
    // when it is to be stored.
    QTest::newRow("no integer") << u"1-2"_s << false << false << u"1-2"_s << 13 << true;
    // One more than 2147483647, the largest signed 32-bit integer.
    QTest::newRow("beyond 32 bits") << u"2147483648"_s << false << false << u"2147483648"_s << 13 << true;
    QTest::newRow("digits, then ticking another row") << u"77"_s << false << true << u"77"_s << 77 << false;
    QTest::newRow("no integer, then ticking another row") << u"1-2"_s << false << true << u"1-2"_s << 13 << true;
}

void TestMainWindow::currentFieldInput()
{
    QFETCH(QString, typed);
    QFETCH(bool, escape);
    QFETCH(bool, tickOther);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFETCH(bool, refused);

    m_home->putProfile(ProfileBuilder::typical().build());
    open();
    clickRow(9);
    typeIntoCurrent(typed);
    if (escape)
        QTest::keyClick(current(), Qt::Key_Escape);
    QCOMPARE(current()->text(), shown);

    ModalWatcher watcher;
    const int target = tickOther ? 12 : 10;
    // Row 12 starts ticked. The click on its box therefore clears the flag to 0 when the move is
    // allowed, and has to leave it at 1 when the move is refused.
    const Qt::CheckState tickBefore = tick(12);
    if (tickOther)
        toggleRow(target);
    else
        clickRow(target);
    // Runs the commit queued when the focus left the field, which must not report again.
    QCoreApplication::processEvents();
    // None of the data rows expects -1, so a null value cannot pass for a stored one.
    QCOMPARE(m_window->table().record(9).value.value_or(-1), stored);
    if (refused) {
        // The allowed range beside the field, no box; the list stays with the panel, the text
        // stays pending.
        QVERIFY(watcher.messages.isEmpty());
        QVERIFY(rangeShown());
        QCOMPARE(currentRow(), 9);
        QCOMPARE(current()->text(), shown);
        QCOMPARE(tick(12), tickBefore);
        QCOMPARE(m_window->table().record(12).isSet, 1);
    } else {
        QVERIFY(watcher.messages.isEmpty());
        QCOMPARE(currentRow(), target);
        if (tickOther)
            QCOMPARE(m_window->table().record(12).isSet, 0);
    }
}

void TestMainWindow::refusedMoveKeepsOneCurrentRow()
{
    m_home->putProfile(ProfileBuilder::typical().build());
    open();
    AchievementTable& table = m_window->table();
    auto* achieved = child<QCheckBox>("lAchieved");
    // Digits only, so the field takes them, but far beyond the 32-bit range, so storing them
    // fails.
    const QString typed = u"99999999999999"_s;
    clickRow(8);
    typeIntoCurrent(typed);

    // The click on Shotgun Expert is refused: the list, the panel and the table stay on Pistol.
    ModalWatcher watcher;
    clickRow(9);
    QTRY_VERIFY(rangeShown());
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(currentRow(), 8);
    // Qt keeps the current row and the selected rows apart; a refused move has to restore both.
    QCOMPARE(selectedRows(), QList<int>{8});
    QCOMPARE(table.currentRecord().id, 8);
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(), u"Pistol Expert"_s);
    QCOMPARE(current()->text(), typed);

    // Unticking Achieved changes the achievement that the list and the panel both show.
    QCOMPARE(achieved->checkState(), Qt::Checked);
    // The number that cannot be stored does not hold up the box: the flag of achievement 8 goes
    // from 1 to 0 at once.
    QTest::mouseClick(achieved, Qt::LeftButton);
    QCOMPARE(isSet(table, 8), 0);
    QCOMPARE(tick(8), Qt::Unchecked);
    QCOMPARE(isSet(table, 9), 0);
    QCOMPARE(tick(9), Qt::Unchecked);
    QCOMPARE(selectedRows(), QList<int>{8});
}

void TestMainWindow::languageSwitchRetexts()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    m_home->putProfile(builder.build());
    open();
    AchievementTable& table = m_window->table();
    auto* chooser = child<QComboBox>("cbLang");
    QCOMPARE(LanguageChoice::chosen(*chooser), u"English"_s);
    // Each language goes by its own name, whichever is chosen.
    const auto ownNames = [chooser] {
        for (int i = 0; i < chooser->count(); ++i) {
            const QString language = chooser->itemData(i).toString();
            QCOMPARE(chooser->itemText(i), LanguageFile::text(language, u"LanguageName"_s));
        }
    };
    QCOMPARE(chooser->count(), LanguageFile::languages().size());
    ownNames();
    clickRow(8);
    // Still being typed when the language changes.
    typeIntoCurrent(u"321"_s);

    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(LanguageChoice::chosen(*chooser), u"Russian"_s);
    QCOMPARE(chooser->currentText(), u"Русский"_s);
    ownNames();
    QCOMPARE(child<QLabel>("lName")->text(), u"Название:"_s);
    QCOMPARE(child<QCheckBox>("lAchieved")->text(), u"Достигнуто:"_s);
    QCOMPARE(child<QMenu>("miFile")->title(), u"&Файл"_s);
    QCOMPARE(child<QAction>("aOpenFile")->text(), u"&Открыть"_s);
    const QString russianName = LanguageFile::text(u"Russian"_s, u"8.Name"_s);
    QVERIFY(russianName != u"Pistol Expert"_s);
    QCOMPARE(rowText(8), russianName);
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(), russianName);
    QCOMPARE(child<QPlainTextEdit>("DBMemo1")->toPlainText(), LanguageFile::text(u"Russian"_s, u"8.Description"_s));
    QCOMPARE(table.record(8).value.value_or(-1), 321);
    QCOMPARE(table.record(8).requiredValue.value_or(-1), 150);
    for (int id = 0; id < 46; ++id) {
        QCOMPARE(table.record(id).isSet, builder.flags[static_cast<size_t>(id)]);
        QCOMPARE(tick(id) == Qt::Checked, builder.flags[static_cast<size_t>(id)] != 0);
    }

    QTest::keyClick(chooser, Qt::Key_Up);
    QCOMPARE(rowText(8), u"Pistol Expert"_s);
    QCOMPARE(child<QLabel>("lName")->text(), u"Name:"_s);
}

void TestMainWindow::languageSwitchRefusedWithTextInCurrent()
{
    m_home->putProfile(ProfileBuilder::typical().build());
    open();
    auto* chooser = child<QComboBox>("cbLang");
    clickRow(8);
    typeIntoCurrent(u"1-2"_s);

    ModalWatcher watcher;
    QTest::keyClick(chooser, Qt::Key_Down);
    QTRY_VERIFY(rangeShown());
    QVERIFY(watcher.messages.isEmpty());
    // Nothing switched: the chooser, the captions and the rows stay English, the text pending.
    QCOMPARE(LanguageChoice::chosen(*chooser), u"English"_s);
    QCOMPARE(child<QLabel>("lName")->text(), u"Name:"_s);
    QCOMPARE(rowText(8), u"Pistol Expert"_s);
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(), u"Pistol Expert"_s);
    QCOMPARE(current()->text(), u"1-2"_s);
    QCOMPARE(m_window->table().record(8).value, 150);
}

void TestMainWindow::openedFileReplacesRowsAndFailedLoadKeepsThem()
{
    m_home->putProfile(ProfileBuilder::typical().build());
    open();
    ProfileBuilder other = ProfileBuilder::typical();
    // The default profile has these two the other way round, 8 set and 9 not, so the ticks tell
    // which file is loaded.
    other.flags[8] = 0;
    other.flags[9] = 1;
    const TempProfile second(other.build());
    const QString missing = second.dir() + u"/Missing.MassEffectProfile"_s;

    ModalWatcher watcher;
    // Captured by reference, so one callback serves both dialogs: first it picks the second
    // profile, later the missing file.
    QString chosen = second.path();
    QString startFolder;
    QString selected;
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        startFolder = dialog->directory().absolutePath();
        selected = dialog->selectedFiles().value(0);
        // The dialog selects the current profile again once its own folder has loaded (its
        // parents load first): type the name only after that, as the user would. A folder that
        // shows its files has loaded before.
        if (auto* folder = dialog->findChild<QFileSystemModel*>()) {
            const QFileInfo shown(dialog->directory().absolutePath());
            // Set up before the rows are counted, so that a load ending from here on is recorded.
            QSignalSpy loaded(folder, &QFileSystemModel::directoryLoaded);
            const auto shownLoaded = [&] {
                return std::any_of(loaded.begin(), loaded.end(), [&](const QList<QVariant>& path) {
                    // Compared as files, not as strings, since one folder can be written in more
                    // than one way.
                    return QFileInfo(path.at(0).toString()) == shown;
                });
            };
            if (folder->rowCount(folder->index(shown.absoluteFilePath())) == 0)
                QTRY_VERIFY_WITH_TIMEOUT(shownLoaded(), 30000);
            QCoreApplication::processEvents();
        }
        dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(chosen);
        // accept() is protected in QFileDialog but public in QDialog. The function is virtual, so
        // the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    };
    pressCtrl(list(), Qt::Key_O);
    // The dialog starts in the open profile's folder with the profile selected.
    QCOMPARE(startFolder, m_home->saveFolder());
    QCOMPARE(QFileInfo(selected), QFileInfo(m_home->saveFolder() + u"/Profile.MassEffectProfile"_s));
    QCOMPARE(m_window->profilePath(), second.path());
    QCOMPARE(rowCount(), 46);
    QCOMPARE(tick(8), Qt::Unchecked);
    QCOMPARE(tick(9), Qt::Checked);

    chosen = missing;
    pressCtrl(list(), Qt::Key_O);
    QCOMPARE(startFolder, second.dir());
    QCOMPARE(QFileInfo(selected), QFileInfo(second.path()));
    QCOMPARE(watcher.messages,
             QStringList{u"Can't open file '%1' for reading."_s.arg(QDir::toNativeSeparators(missing))});
    // A failed load is not undone: the window already names the missing file, and the table is
    // open but empty. Only the list still shows the 46 rows of the load before.
    QCOMPARE(m_window->profilePath(), missing);
    QVERIFY(m_window->table().isActive());
    QCOMPARE(m_window->table().recordCount(), 0);
    QVERIFY(!child<QAction>("aSaveFile")->isEnabled());
    QCOMPARE(rowCount(), 46);
    QCOMPARE(tick(9), Qt::Checked);

    // The rows of the earlier load change nothing.
    clickRow(9);
    // The row on show has no record behind it any more, so Space must neither change the tick nor
    // bring up a second message.
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(tick(9), Qt::Checked);
    QCOMPARE(m_window->table().recordCount(), 0);
    QCOMPARE(watcher.messages.size(), 1);
}

void TestMainWindow::debugGridEditsAreSaved()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path(), true);
    auto* grid = child<QTableView>("gData");

    QCOMPARE(m_window->windowTitle(), u"Orvane Profile Editor(Debug mode)"_s);
    QVERIFY(grid->isVisible());
    QVERIFY(!child<QWidget>("pList")->isVisible());
    QVERIFY(!child<QGroupBox>("gbInfo")->isVisible());
    // The grid edits the table directly, with no step through the panel.
    QCOMPARE(grid->model(), &m_window->table());
    // This counts the rows of the hidden list, which is not filled in debug mode.
    QCOMPARE(rowCount(), 0);
    QCOMPARE(grid->model()->headerData(AchievementTable::cPos, Qt::Horizontal).toString(), u"dataOffset"_s);
    // Given the room it asks for, the grid shows every column; the test's screen is narrower, so
    // the window opened within it and the grid scrolls sideways there.
    m_window->resize(m_window->sizeHint().width(), m_window->height());
    QTRY_VERIFY(grid->horizontalHeader()->length() <= grid->viewport()->width());

    // A value still being typed in a cell is saved.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(9, AchievementTable::Value));
    // The first digit opens the cell's editor and lands in it. The others go to the editor, which
    // has the focus by then, and 4 followed by 321 gives 4321.
    QTest::keyClicks(grid, u"4"_s);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, u"321"_s);
    ModalWatcher watcher;
    pressCtrl(editor, Qt::Key_S);
    QVERIFY(watcher.messages.isEmpty());
    builder.counters[1].value = 4321;
    QCOMPARE(profile.read(), savedBytes(builder));
}

void TestMainWindow::debugGridRefusesTextThatIsNoInteger()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path(), true);
    auto* grid = child<QTableView>("gData");
    ModalWatcher watcher;

    // Achievement 0 has no counter: its Value cell is null and edited as text.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, AchievementTable::Value));
    // F2 opens the editor without typing a character into it.
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, u"12abc"_s);
    pressCtrl(editor, Qt::Key_S);
    QCOMPARE(watcher.messages, QStringList{invalidValue(u"12abc"_s)});
    // The refused cell stops the save before anything is written, so neither the profile nor a
    // backup shows a trace of it.
    QCOMPARE(profile.read(), builder.build());
    QVERIFY(!QFile::exists(profile.path() + u".backup"_s));

    // The text stayed in the cell; pressing Enter there is refused once more.
    QCOMPARE(QPointer<QWidget>(editor), QPointer<QWidget>(grid->indexWidget(grid->currentIndex())));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid may deal with Enter only after the key press has returned, so the second message is
    // waited for.
    QTRY_COMPARE(watcher.messages.size(), 2);
    QVERIFY(!m_window->table().record(0).value);
}

void TestMainWindow::debugGridEmptiedNumberStoresNull_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    // Both cells start with a number, 13 in the counter and 1 in the flag, because the test has to
    // see a value turn into null.
    QTest::newRow("counter value") << int(AchievementTable::Value) << 9;
    QTest::newRow("achieved flag") << int(AchievementTable::IsSet) << 8;
}

void TestMainWindow::debugGridEmptiedNumberStoresNull()
{
    QFETCH(int, column);
    QFETCH(int, row);
    const TempProfile profile(ProfileBuilder::typical().build());
    open(profile.path(), true);
    auto* grid = child<QTableView>("gData");
    ModalWatcher watcher;
    const QModelIndex cell = grid->model()->index(row, column);
    // Fetches the record anew at each call, so that the waiting check further down sees the change
    // when it comes.
    const auto stored = [&] {
        const AchievementRecord record = m_window->table().record(row);
        return column == AchievementTable::Value ? record.value : record.isSet;
    };
    QVERIFY(stored().has_value());

    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), cell.data(Qt::EditRole).toString());
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!stored().has_value());
    QVERIFY(watcher.messages.isEmpty());
}

void TestMainWindow::debugGridRowIsTheTableCursor()
{
    const TempProfile profile(ProfileBuilder::typical().build());
    open(profile.path(), true);
    AchievementTable& table = m_window->table();
    auto* grid = child<QTableView>("gData");
    QCOMPARE(table.currentRow(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);

    const QModelIndex cell = grid->model()->index(9, AchievementTable::Value);
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QCOMPARE(table.currentRow(), 9);
    QCOMPARE(grid->currentIndex().row(), 9);

    // The table moving by itself takes the grid along: a reload returns to the same record.
    m_window->LoadFile(profile.path());
    QCOMPARE(table.currentRow(), 9);
    QCOMPARE(grid->currentIndex().row(), 9);
    // Moves the table's cursor with no click or key on the grid, which has to follow it to row 0.
    table.first();
    QCOMPARE(grid->currentIndex().row(), 0);
}

void TestMainWindow::ctrlXExitsFromCurrentField()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    open(profile.path());
    // Leaves an unsaved change behind, without which Exit would have nothing to ask.
    toggleRow(6);
    clickRow(8);
    QTest::mouseClick(current(), Qt::LeftButton);
    // With text selected Ctrl+X would cut it; without, it is Exit, which asks about the tick.
    current()->deselect();
    ModalWatcher watcher;
    // Discard leaves without saving, so the file has to equal the loaded bytes at the end although
    // row 6 was ticked.
    watcher.answer = QMessageBox::Discard;

    pressCtrl(current(), Qt::Key_X);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(watcher.messages.size(), 1);
    QCOMPARE(profile.read(), builder.build());
}

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
