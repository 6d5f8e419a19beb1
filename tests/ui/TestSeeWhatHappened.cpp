#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "discovery/ProfileLocations.h"
#include "support/LanguageChoice.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/DemoProfile.h"
#include "ui/EditHistory.h"
#include "ui/TOrvaneForm.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The English wording of lValueHint, compared whole by currentFieldKeys(), which opens the window
// in English. The ends are those of a signed 32-bit integer, -2^31 and 2^31 - 1.
const QString Range = u"a whole number from -2147483648 to 2147483647"_s;

} // namespace

// What the window tells the player and how it takes the keyboard: the save's line, the Current
// field's keys, the bulk actions over all, shown and selected rows, the focus and the filter's keys.
class TestSeeWhatHappened : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveLineFitsTheDefaultSize_data();
    void saveLineFitsTheDefaultSize();
    void statusPathElidedInTheMiddle();
    void currentFieldKeys_data();
    void currentFieldKeys();
    void completeAllIsOneStep();
    void bulkActionsOnShownRows_data();
    void bulkActionsOnShownRows();
    void severalSelectedRows();
    void changeLinesWrap();
    void noProfileFound();
    void emptyStateChoosesTheLanguage_data();
    void emptyStateChoosesTheLanguage();
    void unopenedAtStart_data();
    void unopenedAtStart();
    void demoProfileShipped_data();
    void demoProfileShipped();
    void demoCopyKeepsItsEdits();
    void demoCopyRefused_data();
    void demoCopyRefused();
    void focusAtStartAndFilterKeys();

private:
    void open(const ProfileBuilder& builder, const QString& language = u"English"_s);
    // The page says that `path` could not be opened and offers `offered`, in that order.
    void checkUnopened(const QString& path, const QStringList& offered);
    void openWithoutProfile(const DemoProfile& demo, const QString& language = u"English"_s);
    // A shipped demo profile in `folder` under an installed program's prefix.
    QString shipDemo(const QString& folder) const;
    QString programFolder() const { return m_home->path() + u"/prefix/bin"_s; }
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }
    QListView* list() const { return child<QListView>("clbList"); }
    QLineEdit* current() const { return child<QLineEdit>("dbeValue"); }
    QLineEdit* filter() const { return child<QLineEdit>("eFilter"); }
    bool rangeShown() const { return child<QLabel>("lValueHint")->isVisible(); }
    const AchievementRecord& record(int id) const { return m_window->table().record(m_window->table().rowOfId(id)); }
    int changeCount() const { return child<QListWidget>("lbChanges")->count(); }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {});
    void typeIntoCurrent(const QString& text);

    // Declared before the window so that it is destroyed after it, in the same order as cleanup()
    // keeps.
    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TOrvaneForm> m_window;
};

// The home folder comes first because the profile, the demo files and the searched folders of the
// tests lie in it.
void TestSeeWhatHappened::init()
{
    m_home = std::make_unique<TempHome>();
}

// The window goes before the folder that holds its open profile.
void TestSeeWhatHappened::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void TestSeeWhatHappened::open(const ProfileBuilder& builder, const QString& language)
{
    const QString path = m_home->putProfile(builder.build());
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, path);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), language);
}

void TestSeeWhatHappened::openWithoutProfile(const DemoProfile& demo, const QString& language)
{
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->setDemoProfile(demo);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), language);
}

// Returns the path of the file it wrote, so a test can compare the shipped bytes later. The folder
// is relative to the prefix, such as bin/demo, and is made with its parents.
QString TestSeeWhatHappened::shipDemo(const QString& folder) const
{
    const QString path = m_home->path() + u"/prefix/"_s + folder + u"/Profile.MassEffectProfile"_s;
    QDir().mkpath(QFileInfo(path).path());
    TempProfile::writeFile(path, ProfileBuilder::typical().build());
    return path;
}

// The row counts from 0 in the list as it is filtered now. It is scrolled into view first, since a
// click at the centre of a row outside the viewport would miss it; the click goes to the viewport
// because that is the widget in which an item view takes the mouse.
void TestSeeWhatHappened::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    list()->scrollTo(list()->model()->index(row, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, rowCentre(list(), row));
}

// Selecting everything makes the first key replace the old text: with 13 in the field, typing 77
// gives 77 and not 1377. Nothing is confirmed here; the caller presses Enter or Esc, or clicks
// elsewhere.
void TestSeeWhatHappened::typeIntoCurrent(const QString& text)
{
    QTest::mouseClick(current(), Qt::LeftButton);
    current()->selectAll();
    QTest::keyClicks(current(), text);
}

// Each row holds the complete message for one changed value, so the singular form and both file
// names are part of the check.
void TestSeeWhatHappened::saveLineFitsTheDefaultSize_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("line");
    QTest::newRow("English")
        << u"English"_s << u"Saved 1 change to Profile.MassEffectProfile; backup Profile.MassEffectProfile.backup"_s;
    QTest::newRow("Russian")
        << u"Russian"_s
        << u"Сохранено 1 изменение в Profile.MassEffectProfile; резервная копия Profile.MassEffectProfile.backup"_s;
}

void TestSeeWhatHappened::saveLineFitsTheDefaultSize()
{
    QFETCH(QString, language);
    QFETCH(QString, line);
    open(ProfileBuilder::typical(), language);
    clickRow(9);
    typeIntoCurrent(u"77"_s);
    QTest::keyClick(current(), Qt::Key_Return);
    ModalWatcher watcher;
    QTest::keySequence(list(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));

    QStatusBar* bar = m_window->statusBar();
    QCOMPARE(bar->currentMessage(), line);
    // The message takes the path's place; the counts stay beside it where it leaves them room, as
    // the English one does. The bar draws its message from 6 pixels in to its first field shown.
    QVERIFY(!bar->findChild<QLabel*>(u"lStatusPath"_s)->isVisible());
    if (language == u"English"_s)
        QVERIFY(bar->findChild<QLabel*>(u"lStatusUnsaved"_s)->isVisible());
    QCoreApplication::processEvents();
    int end = bar->width() - 12;
    for (const QLabel* field : bar->findChildren<QLabel*>()) {
        if (field->isVisible())
            end = std::min(end, field->geometry().left());
    }
    QVERIFY2(bar->fontMetrics().horizontalAdvance(line) <= end - 6,
             qPrintable(u"%1 > %2"_s.arg(bar->fontMetrics().horizontalAdvance(line)).arg(end - 6)));
    QVERIFY(bar->toolTip().contains(QDir::toNativeSeparators(m_window->profilePath() + u".backup"_s)));

    // The next change brings the fields back.
    clickRow(1);
    QTest::keyClick(list(), Qt::Key_Space);
    QVERIFY(bar->currentMessage().isEmpty());
    QVERIFY(bar->findChild<QLabel*>(u"lStatusPath"_s)->isVisible());
}

void TestSeeWhatHappened::statusPathElidedInTheMiddle()
{
    open(ProfileBuilder::typical());
    const auto* path = m_window->statusBar()->findChild<QLabel*>(u"lStatusPath"_s);
    const QString whole = QDir::toNativeSeparators(m_window->profilePath());
    QCOMPARE(path->text(), whole);
    // At the window's narrowest the path gives way, and its tooltip holds it whole.
    m_window->resize(m_window->minimumSizeHint().width(), m_window->height());
    // Waits for the new layout to reach the label instead of expecting it right after the resize.
    QTRY_VERIFY(path->width() < path->fontMetrics().horizontalAdvance(whole));
    // Paints the window, the path's label included, before its tooltip is read.
    m_window->grab();
    QCOMPARE(path->toolTip(), whole);
}

// What is typed, the key pressed after it, the text then in the field, the value then in the
// record, and whether the range hint shows. Key_unknown stands for pressing no key.
void TestSeeWhatHappened::currentFieldKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("range");

    // Achievement 9 holds 13.
    QTest::newRow("Enter takes the value in") << u"77"_s << int(Qt::Key_Return) << u"77"_s << 77 << false;
    QTest::newRow("Enter on the keypad") << u"-5"_s << int(Qt::Key_Enter) << u"-5"_s << -5 << false;
    QTest::newRow("Esc puts back the stored value") << u"55"_s << int(Qt::Key_Escape) << u"13"_s << 13 << false;
    // The 4 is taken by the field and the x is not. With no Enter after it the record still holds
    // 13, and the hint is already there.
    QTest::newRow("a letter is refused") << u"4x"_s << int(Qt::Key_unknown) << u"4"_s << 13 << true;
    // One past the largest value, 2147483647. The text stays in the field to be mended while the
    // record keeps 13; the next row does the same one below the smallest value.
    QTest::newRow("beyond 32 bits") << u"2147483648"_s << int(Qt::Key_Return) << u"2147483648"_s << 13 << true;
    QTest::newRow("below 32 bits") << u"-2147483649"_s << int(Qt::Key_Return) << u"-2147483649"_s << 13 << true;
}

// Starts from the stored 13, types, presses the row's key and then compares field, record, change
// list and status bar before the focus moves. Only after that does it click other rows, to see
// whether the field lets go.
void TestSeeWhatHappened::currentFieldKeys()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    QFETCH(bool, range);

    open(ProfileBuilder::typical());
    clickRow(9);
    ModalWatcher watcher;
    typeIntoCurrent(typed);
    if (key != Qt::Key_unknown)
        QTest::keyClick(current(), Qt::Key(key));
    QCOMPARE(current()->text(), shown);
    // A stored value of 13 means nothing was changed, so the checks below expect no change then
    // and exactly one otherwise.
    QCOMPARE(record(9).value, stored);
    // The change list and the count follow at once, with the focus still in the field.
    QCOMPARE(changeCount(), stored == 13 ? 0 : 1);
    QCOMPARE(m_window->statusBar()->findChild<QLabel*>(u"lStatusUnsaved"_s)->text(),
             stored == 13 ? u"0 unsaved changes"_s : u"1 unsaved change"_s);
    QCOMPARE(QApplication::focusWidget(), current());
    QCOMPARE(rangeShown(), range);
    if (range)
        QCOMPARE(child<QLabel>("lValueHint")->text(), Range);

    // Clicking elsewhere again and again shows no box; a refused value keeps the row.
    clickRow(10);
    clickRow(11);
    QCoreApplication::processEvents();
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    // The length picks out the two values beyond 32 bits, with 10 and 11 characters. The range
    // column would not do: the row with 4x shows the hint as well, yet its 4 is a valid number and
    // the list moves on to row 11.
    QCOMPARE(list()->currentIndex().row(), typed.size() >= 10 ? 9 : 11);
    if (typed.size() >= 10) {
        QVERIFY(rangeShown());
        // Mending the text takes the word away.
        typeIntoCurrent(u"1"_s);
        // The hint goes while typing, before any Enter.
        QVERIFY(!rangeShown());
    }
}

// Completes the whole profile, compares it with the fixture and takes it back with a single undo.
// The builder is kept because it holds the values from before the action.
void TestSeeWhatHappened::completeAllIsOneStep()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(builder);
    QAction* complete = child<QAction>("aCompleteAll");
    QCOMPARE(complete->text(), u"&Complete all"_s);
    // The stack counts undo steps, not changed records, so many raised counters and ticks must add
    // only 1.
    const int stepsBefore = m_window->history().stack().count();
    complete->trigger();

    QCOMPARE(m_window->history().stack().count(), stepsBefore + 1);
    // The fixture holds counters below, at and above their requirement.
    bool raisedOne = false;
    for (const ProfileBuilder::Counter& counter : builder.counters) {
        // Completing raises but never lowers: 13 of a required 20 would become 20, while 25 of 20
        // would stay 25.
        QCOMPARE(record(counter.id).value, std::max(counter.value, counter.requiredValue));
        raisedOne |= counter.value < counter.requiredValue;
    }
    // Without a counter below its requirement the loop above would pass even if the action left
    // the counters alone.
    QVERIFY(raisedOne);
    // IDs run from 0 to 45. 24 has no achievement, so its flag must stay as the fixture has it.
    for (int id = 0; id < 46; ++id)
        QCOMPARE(record(id).isSet, id == 24 ? builder.flags[24] : 1);

    // One undo has to bring back both the counters and the flags.
    m_window->history().stack().undo();
    for (const ProfileBuilder::Counter& counter : builder.counters)
        QCOMPARE(record(counter.id).value, counter.value);
    for (int id = 0; id < 46; ++id)
        QCOMPARE(record(id).isSet, builder.flags[static_cast<size_t>(id)]);
}

// The %1 is replaced by the number of rows the filter leaves; the ampersand marks the menu's
// access key and is part of the text.
void TestSeeWhatHappened::bulkActionsOnShownRows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("caption");
    QTest::newRow("achieve") << u"aAchieveAll"_s << u"&Achieve %1 shown"_s;
    QTest::newRow("unachieve") << u"aUnachieveAll"_s << u"U&nachieve %1 shown"_s;
    QTest::newRow("complete") << u"aCompleteAll"_s << u"&Complete %1 shown"_s;
}

void TestSeeWhatHappened::bulkActionsOnShownRows()
{
    QFETCH(QString, action);
    QFETCH(QString, caption);
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(builder);
    QTest::keyClicks(filter(), u"Expert"_s);
    const int count = list()->model()->rowCount();
    QVERIFY(count > 1 && count < 45);
    QAction* bulk = child<QAction>(action.toLatin1().constData());
    QCOMPARE(bulk->text(), caption.arg(count));

    // The IDs of the shown rows, as the table's names say.
    QSet<int> ids;
    for (int row = 0; row < count; ++row) {
        const QString name = list()->model()->index(row, 0).data().toString();
        for (int id = 0; id < 46; ++id) {
            if (AchievementTable::calculatedText(AchievementTable::cName, record(id)) == name)
                ids.insert(id);
        }
    }
    QCOMPARE(ids.size(), count);

    bulk->trigger();
    const bool achieved = action != u"aUnachieveAll"_s;
    for (int id = 0; id < 46; ++id)
        QCOMPARE(record(id).isSet, ids.contains(id) ? (achieved ? 1 : 0) : builder.flags[static_cast<size_t>(id)]);
    QCOMPARE(m_window->history().stack().count(), 1);

    // In another language the filter matches other rows, and the menu counts those.
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"Russian"_s);
    QVERIFY(list()->model()->rowCount() != count);
    QVERIFY2(bulk->text().contains(u"(%1)"_s.arg(list()->model()->rowCount())), qPrintable(bulk->text()));

    // Without a filter the menu speaks of all again.
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"English"_s);
    filter()->clear();
    QVERIFY(!bulk->text().contains(u"shown"_s));
}

void TestSeeWhatHappened::severalSelectedRows()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(builder);
    // Row 24 has no achievement and drops out of any selection's work.
    clickRow(1);
    clickRow(3, Qt::ControlModifier);
    clickRow(5, Qt::ShiftModifier);
    clickRow(9, Qt::ControlModifier);
    const QList<int> selected = {1, 3, 4, 5, 9};
    QList<int> rows;
    for (const QModelIndex& index : list()->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, selected);

    // Space achieves them all in one step, and then, all achieved, unachieves them.
    QTest::keyClick(list(), Qt::Key_Space);
    for (const int id : selected)
        QCOMPARE(record(id).isSet, 1);
    QCOMPARE(m_window->history().stack().count(), 1);
    QTest::keyClick(list(), Qt::Key_Space);
    for (const int id : selected)
        QCOMPARE(record(id).isSet, 0);
    QCOMPARE(m_window->history().stack().count(), 2);

    // The context menu's Complete raises the selected counters as well.
    QCOMPARE(list()->contextMenuPolicy(), Qt::CustomContextMenu);
    child<QAction>("aCompleteSelected")->trigger();
    for (const int id : selected)
        QCOMPARE(record(id).isSet, 1);
    QCOMPARE(record(9).value, record(9).requiredValue);
    QCOMPARE(record(2).isSet, builder.flags[2]);
    child<QAction>("aUnachieveSelected")->trigger();
    QCOMPARE(record(9).isSet, 0);
    QCOMPARE(m_window->history().stack().count(), 4);
    QCOMPARE(child<QAction>("aAchieveSelected")->text(), u"&Achieve"_s);

    // A plain click leaves one row, which Space ticks as before.
    clickRow(2);
    QCOMPARE(list()->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(record(2).isSet, builder.flags[2] == 0 ? 1 : 0);
}

// Fills the change list, squeezes its dock and checks that long lines grow in height instead of
// running out sideways.
void TestSeeWhatHappened::changeLinesWrap()
{
    open(ProfileBuilder::typical(), u"Russian"_s);
    child<QAction>("aCompleteAll")->trigger();
    auto* changes = child<QListWidget>("lbChanges");
    QVERIFY(changes->count() > 1);
    // About 20 average characters, measured in the list's own font, so that the lines are too long
    // for it whatever the font size.
    m_window->resizeDocks({child<QDockWidget>("dChanges")}, {changes->fontMetrics().averageCharWidth() * 20},
                          Qt::Horizontal);
    QCoreApplication::processEvents();
    bool wrapped = false;
    for (int row = 0; row < changes->count(); ++row) {
        const QRect shown = changes->visualItemRect(changes->item(row));
        QVERIFY2(shown.right() <= changes->viewport()->width(), qPrintable(changes->item(row)->text()));
        // A row at least two text lines high must have wrapped; one such row is enough.
        wrapped |= shown.height() >= 2 * changes->fontMetrics().height();
    }
    QVERIFY(wrapped);
    QCOMPARE(changes->horizontalScrollBar()->maximum(), 0);
}

void TestSeeWhatHappened::noProfileFound()
{
    // A Steam Deck's Steam without the game: the page says that Steam was looked at.
    QVERIFY(QDir().mkpath(m_home->path() + u"/.local/share/Steam"_s));
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"English"_s);

    QVERIFY(child<QWidget>("pEmpty")->isVisible());
    QVERIFY(!child<QWidget>("sMain")->isVisible());
    QCOMPARE(child<QLabel>("lEmpty")->text(), u"No profile was found. These places were searched:"_s);
    const QString text = child<QLabel>("lEmptyPlaces")->text();
    const ProfileLocations::Search search(ProfileLocations::Environment::current());
    QVERIFY(!search.saveFolders().isEmpty());
    for (const QString& folder : search.saveFolders())
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder)), qPrintable(folder + u" in "_s + text));
    QVERIFY(text.contains(QDir::toNativeSeparators(m_home->saveFolder())));
    for (const SearchedPlace& place : search.places())
        QVERIFY2(text.contains(u"    "_s + QString(4 * place.depth, u' ') + place.text()), qPrintable(place.text()));
#ifdef Q_OS_LINUX
    QVERIFY2(text.contains(u"\n    Steam "_s + m_home->path() + u"/.local/share/Steam: found\n"_s), qPrintable(text));
    QVERIFY(text.contains(u"no Proton prefix 17460 of the game"_s));
    QVERIFY(text.contains(u"Flatpak's Steam "_s));
    QVERIFY(text.contains(u"Wine prefix "_s));
#endif
    auto* openButton = child<QPushButton>("bEmptyOpen");
    QCOMPARE(openButton->text(), u"&Open a profile..."_s);
    QCOMPARE(QApplication::focusWidget(), openButton);
    // The build's demo profile lies beside the test, as beside the editor it builds.
    QCOMPARE(child<QPushButton>("bEmptyDemo")->isVisibleTo(m_window.get()), !DemoProfile().shipped().isEmpty());
#ifndef Q_OS_WIN
    QVERIFY2(DemoProfile().copyPath().startsWith(m_home->path() + u"/.local/share/"_s),
             qPrintable(DemoProfile().copyPath()));
#endif

    // Open's dialog loads the chosen profile, and the list takes the empty state's place.
    const QString path = m_home->putProfile(ProfileBuilder::typical().build());
    ModalWatcher watcher;
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    };
    openButton->click();
    QCOMPARE(m_window->profilePath(), path);
    QVERIFY(!child<QWidget>("pEmpty")->isVisible());
    QVERIFY(child<QWidget>("sMain")->isVisible());
    QCOMPARE(m_window->focusWidget(), list());
}

void TestSeeWhatHappened::emptyStateChoosesTheLanguage_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < LanguageFile::languages().size(); ++i)
        QTest::newRow(qPrintable(LanguageFile::languages().at(i))) << i;
}

// The page without a profile offers the window's languages under their own names; a choice there
// is the window's, and the window's shows there.
void TestSeeWhatHappened::emptyStateChoosesTheLanguage()
{
    QFETCH(int, index);
    const QString language = LanguageFile::languages().at(index);
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* window = child<QComboBox>("cbLang");
    auto* page = child<QComboBox>("cbEmptyLang");
    QVERIFY(page->isVisible());
    QCOMPARE(page->currentIndex(), window->currentIndex());
    QCOMPARE(page->count(), window->count());
    for (int i = 0; i < window->count(); ++i)
        QCOMPARE(page->itemText(i), window->itemText(i));

    // Chosen on the page as a player does: the item, then activated.
    LanguageChoice::choose(*window, LanguageFile::languages().at(index == 0 ? 1 : 0));
    page->setCurrentIndex(index);
    emit page->activated(index);
    QCOMPARE(LanguageChoice::chosen(*window), language);
    QCOMPARE(page->currentText(), LanguageFile::text(language, u"LanguageName"_s));
    QCOMPARE(child<QPushButton>("bEmptyOpen")->text(), LanguageFile::text(language, u"EMPTY_OPEN"_s));
    QCOMPARE(child<QLabel>("lEmptyLanguage")->text(), LanguageFile::text(language, u"Language"_s) + u':');
    QAccessibleInterface* const named = QAccessible::queryAccessibleInterface(page);
    QCOMPARE(named->text(QAccessible::Name), LanguageFile::text(language, u"Language"_s));
    QCOMPARE(named->text(QAccessible::Value), page->currentText());

    // By the keyboard, and back from the window's chooser.
    const int next = (index + 1) % page->count();
    QTest::keyClick(page, index + 1 < page->count() ? Qt::Key_Down : Qt::Key_Home);
    QCOMPARE(window->currentIndex(), next);
    window->setCurrentIndex(index);
    QCOMPARE(page->currentIndex(), index);
    QCOMPARE(child<QPushButton>("bEmptyOpen")->text(), LanguageFile::text(language, u"EMPTY_OPEN"_s));
}

// A start on a profile that does not open says so, never that no profile exists, and offers
// each profile the search found but that one, with the places searched. Every pairing of what
// fails with the profiles lying about.
void TestSeeWhatHappened::unopenedAtStart_data()
{
    QTest::addColumn<QString>("named"); // "missing", "text", or empty for the default profile
    QTest::addColumn<bool>("damagedDefault");
    QTest::addColumn<bool>("wineProfile"); // a good profile in ~/.wine, where the search looks on Linux
    for (const QString& named : {u"missing"_s, u"text"_s, QString()}) {
        for (const bool damaged : {false, true}) {
            for (const bool wine : {false, true}) {
                if (named.isEmpty() && !damaged)
                    continue; // the default profile opens
#ifndef Q_OS_LINUX
                if (wine)
                    continue;
#endif
                QTest::addRow("%s, default %s%s", named.isEmpty() ? "none named" : qPrintable(named),
                              damaged ? "damaged" : "good", wine ? ", Wine profile" : "")
                    << named << damaged << wine;
            }
        }
    }
}

void TestSeeWhatHappened::unopenedAtStart()
{
    QFETCH(QString, named);
    QFETCH(bool, damagedDefault);
    QFETCH(bool, wineProfile);
    const QString defaultProfile =
        m_home->putProfile(damagedDefault ? QByteArray("not a profile") : ProfileBuilder::typical().build());
    QString path = named.isEmpty() ? defaultProfile : m_home->path() + u"/passwd"_s;
    if (named == u"text"_s)
        TempProfile::writeFile(path, "root:x:0:0:root:/root:/bin/bash\n");
    const QString wine = m_home->path() + u"/.wine/drive_c/users/"_s +
                         ProfileLocations::Environment::current().userName +
                         u"/Documents/BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s;
    if (wineProfile) {
        QVERIFY(QDir().mkpath(QFileInfo(wine).path()));
        TempProfile::writeFile(wine, ProfileBuilder::typical().build());
    }
    QStringList offered;
    // A damaged default is offered until it was tried.
    if (!named.isEmpty())
        offered.append(QDir::toNativeSeparators(defaultProfile));
    if (wineProfile)
        offered.append(wine);

    ModalWatcher watcher;
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false,
                                             named.isEmpty() ? QString() : path);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Each offer is taken in turn: one that does not open either takes the first one's place.
    for (int tried = 1;; ++tried) {
        QCOMPARE(watcher.messages.size(), tried);
        checkUnopened(path, offered);
        if (QTest::currentTestFailed())
            return;
        if (offered.isEmpty())
            return;
        child<QWidget>("pEmpty")->findChild<QPushButton*>(u"bEmptyFound"_s)->click();
        QTest::qWait(0);
        if (m_window->table().recordCount() > 0)
            break;
        path = offered.takeFirst();
    }
    QCOMPARE(m_window->profilePath(), offered.first());
    QVERIFY(!child<QWidget>("pEmpty")->isVisible());
}

void TestSeeWhatHappened::checkUnopened(const QString& path, const QStringList& offered)
{
    QVERIFY(child<QWidget>("pEmpty")->isVisible());

    const QString heading = child<QLabel>("lEmpty")->text();
    QCOMPARE(heading, u"'%1' could not be opened.\n%2"_s.arg(QDir::toNativeSeparators(path),
                                                             offered.isEmpty() ? u"No other profile was found."_s
                                                                               : u"These profiles were found:"_s));
    const QString places = child<QLabel>("lEmptyPlaces")->text();
    QVERIFY2(places.startsWith(u"These places were searched:\n"_s), qPrintable(places));
    QVERIFY2(places.contains(QDir::toNativeSeparators(m_home->saveFolder())), qPrintable(places));

    const QList<QPushButton*> offers = child<QWidget>("pEmpty")->findChildren<QPushButton*>(u"bEmptyFound"_s);
    QCOMPARE(offers.size(), offered.size());
    const QList<QLabel*> labels = child<QWidget>("pEmpty")->findChildren<QLabel*>(u"lEmptyFound"_s);
    for (qsizetype i = 0; i < offered.size(); ++i) {
        QVERIFY2(labels.at(i)->text().endsWith(offered.at(i)), qPrintable(labels.at(i)->text()));
        QVERIFY(offers.at(i)->accessibleName().contains(offered.at(i)));
    }
}

// Folders relative to the prefix. The row without one ships no demo, and its test ends once the
// button is found hidden.
void TestSeeWhatHappened::demoProfileShipped_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("beside the program") << u"bin/demo"_s;
    QTest::newRow("in the prefix's share folder") << u"share/orvane-profile-editor/demo"_s;
    QTest::newRow("none") << QString();
}

// Ships the demo in one of the places derived from the program's folder and opens it through the
// empty state's button.
void TestSeeWhatHappened::demoProfileShipped()
{
    QFETCH(QString, folder);
    const QString shipped = folder.isEmpty() ? QString() : shipDemo(folder);
    // The test makes no such folder, so opening the demo has to create it.
    const QString copies = m_home->path() + u"/data/demo"_s;
    openWithoutProfile(DemoProfile(DemoProfile::shippedFolders(programFolder()), copies));

    auto* demo = child<QPushButton>("bEmptyDemo");
    QCOMPARE(demo->isVisibleTo(m_window.get()), !shipped.isEmpty());
    if (shipped.isEmpty())
        return;
    QCOMPARE(demo->text(), u"Open the &demo profile"_s);
    ModalWatcher watcher;
    demo->click();
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    // The player's copy is opened, never the shipped file.
    const QString copy = copies + u"/Profile.MassEffectProfile"_s;
    QCOMPARE(m_window->profilePath(), copy);
    QCOMPARE(TempProfile::readFile(copy), TempProfile::readFile(shipped));
    QVERIFY(!child<QWidget>("pEmpty")->isVisible());
    QCOMPARE(m_window->table().recordCount(), 46);
}

// Follows one edit of the demo through a save and a second start. The shipped bytes are read at
// the beginning, as the measure for both files.
void TestSeeWhatHappened::demoCopyKeepsItsEdits()
{
    const QString shipped = shipDemo(u"share/orvane-profile-editor/demo"_s);
    const QByteArray shippedBytes = TempProfile::readFile(shipped);
    const DemoProfile demo(DemoProfile::shippedFolders(programFolder()), m_home->path() + u"/data/demo"_s);
    openWithoutProfile(demo);
    ModalWatcher watcher;
    child<QPushButton>("bEmptyDemo")->click();
    QCOMPARE(m_window->profilePath(), demo.copyPath());
    const std::optional<qint32> id = m_window->table().currentRecord().id;
    QVERIFY(id);
    // The tick is compared with its state before Space, so the test does not depend on which
    // achievement is current or whether it is ticked.
    const std::optional<qint32> before = record(*id).isSet;
    QTest::keyClick(list(), Qt::Key_Space);
    const std::optional<qint32> ticked = record(*id).isSet;
    QVERIFY(ticked != before);
    QTest::keySequence(list(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    QVERIFY(TempProfile::readFile(demo.copyPath()) != shippedBytes);
    // The save's backup and original lie beside the copy; the shipped folder stays as it came.
    QCOMPARE(TempProfile::readFile(shipped), shippedBytes);
    // Hidden files are listed too, so that a backup or temporary file left in the shipped folder
    // would show up.
    QCOMPARE(QDir(QFileInfo(shipped).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"Profile.MassEffectProfile"_s});

    // The next start opens the same copy, with the edit.
    const QByteArray saved = TempProfile::readFile(demo.copyPath());
    // The first window has to be gone before the next start: assigning a new one to the pointer
    // would build it while the old one still lived.
    m_window.reset();
    openWithoutProfile(demo);
    child<QPushButton>("bEmptyDemo")->click();
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join(u'\n')));
    QCOMPARE(m_window->profilePath(), demo.copyPath());
    QCOMPARE(record(*id).isSet, ticked);
    // Copying the demo afresh on the second start would overwrite the saved edit and fail here.
    QCOMPARE(TempProfile::readFile(demo.copyPath()), saved);
}

void TestSeeWhatHappened::demoCopyRefused_data()
{
    // The %1 takes the full path of the copy that could not be made.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << u"English"_s
                             << u"The demo profile could not be copied to '%1'. Check that the folder can be written "
                                u"and that the disk has room."_s;
    QTest::newRow("Russian") << u"Russian"_s
                             << u"Не удалось скопировать демонстрационный профиль в '%1'. Проверьте, что в эту папку "
                                u"можно писать и что на диске есть место."_s;
}

// Makes the copy impossible and expects exactly one message, no opened profile, the empty state
// still in place and no file at the copy's path.
void TestSeeWhatHappened::demoCopyRefused()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    shipDemo(u"bin/demo"_s);
    // A file where the data folder should be: no folder can be made there, not even by root.
    const QString blocked = m_home->path() + u"/data"_s;
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QVERIFY(QFile(blocked).open(QIODevice::WriteOnly));
    const DemoProfile demo(DemoProfile::shippedFolders(programFolder()), blocked + u"/demo"_s);
    openWithoutProfile(demo, language);

    ModalWatcher watcher;
    child<QPushButton>("bEmptyDemo")->click();
    QCOMPARE(watcher.messages.size(), 1);
    const QString expected = text.arg(QDir::toNativeSeparators(demo.copyPath()));
    QCOMPARE(watcher.messages.first(), expected);
    QVERIFY(m_window->profilePath().isEmpty());
    QVERIFY(child<QWidget>("pEmpty")->isVisible());
    QVERIFY(!QFileInfo::exists(demo.copyPath()));
}

// Walks between list and filter by keyboard alone: Ctrl+F goes to the filter, and Down, Enter and
// Esc each lead back to the list.
void TestSeeWhatHappened::focusAtStartAndFilterKeys()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    open(builder);
    QCOMPARE(QApplication::focusWidget(), list());
    const int start = list()->currentIndex().row();
    QTest::keyClick(list(), Qt::Key_Down);
    QCOMPARE(list()->currentIndex().row(), start + 1);
    // Without a filter the row equals the ID, so the table's current record must have moved along
    // with the list.
    QCOMPARE(m_window->table().currentRecord().id, start + 1);
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(record(start + 1).isSet, builder.flags[size_t(start + 1)] == 0 ? 1 : 0);

    QTest::keySequence(list(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(QApplication::focusWidget(), filter());
    QTest::keyClicks(filter(), u"Expert"_s);
    QTest::keyClick(filter(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list());
    // Down leaves the filter in force; only Esc, further down, clears it.
    QCOMPARE(filter()->text(), u"Expert"_s);

    QTest::keySequence(list(), QKeySequence(Qt::CTRL | Qt::Key_F));
    // Coming back selects the old text, so that typing replaces it.
    QCOMPARE(filter()->selectedText(), u"Expert"_s);
    QTest::keyClick(filter(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list());

    QTest::keySequence(list(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QTest::keyClick(filter(), Qt::Key_Escape);
    QVERIFY(filter()->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), list());
    // With the filter cleared, all 46 rows are back.
    QCOMPARE(list()->model()->rowCount(), 46);
}

// Provides main() with the application object the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSeeWhatHappened)
#include "TestSeeWhatHappened.moc"
