#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "lang/LangStrings.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/EditHistory.h"
#include "ui/TOrvaneForm.h"
#include "ui/list/AchievementFilter.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The window by keyboard alone: the window's undo and redo from every field, typing in the list,
// the Alt letters of every menu, the ways to leave and F10.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoFromEveryField_data();
    void undoFromEveryField();
    void fieldUndoesOnlyTextNotTakenIn();
    void typingInListFindsAsFilterFinds_data();
    void typingInListFindsAsFilterFinds();
    void filterMatchingNothingSaysSo();
    void everyMenuItemHasItsOwnAltLetter_data();
    void everyMenuItemHasItsOwnAltLetter();
    void exitKeys_data();
    void exitKeys();
    void f10OpensTheMenuBar();

private:
    // The profile lies where the search for the player's profiles finds it when `found`.
    void open(bool found = false);
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }
    QListView* list() const { return child<QListView>("clbList"); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    // Every control of the window a key can reach now, by name.
    QStringList focusableControls() const;
    void press(const QKeySequence& keys);
    // Types `text` key by key into whatever has the focus, as a keyboard does, in any script.
    static void type(const QString& text);
    // The counter of achievement 9 typed and taken in with Enter, as a player does it.
    void typeCounter(const QString& text);
    qint32 counter() const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<TOrvaneForm> m_window;
};

namespace {

const int CounterId = 9;
const qint32 CounterAtLoad = 13;

} // namespace

void TestKeyboard::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestKeyboard::cleanup()
{
    m_window.reset();
    m_profile.reset();
    m_home.reset();
}

void TestKeyboard::open(bool found)
{
    const QByteArray bytes = ProfileBuilder::typical().build();
    m_profile = std::make_unique<TempProfile>(bytes);
    const QString path = found ? m_home->putProfile(bytes) : m_profile->path();
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, path);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    // Under Wine a window shown right after another one closed is at times not made active at the
    // first asking.
    bool active = false;
    for (int attempt = 0; attempt < 3 && !active; ++attempt) {
        m_window->activateWindow();
        active = QTest::qWaitForWindowActive(m_window.get());
    }
    QVERIFY(active);
    child<QComboBox>("cbLang")->setCurrentText(u"English"_s);
}

QStringList TestKeyboard::focusableControls() const
{
    QStringList names;
    for (const QWidget* widget : m_window->findChildren<QWidget*>()) {
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(m_window.get()) && widget->isEnabled() &&
            !widget->objectName().isEmpty())
            names.append(widget->objectName());
    }
    return names;
}

void TestKeyboard::press(const QKeySequence& keys)
{
    QTest::keySequence(QApplication::focusWidget(), keys);
}

void TestKeyboard::type(const QString& text)
{
    for (const QChar c : text) {
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), key, QString(c), Qt::NoModifier);
    }
}

void TestKeyboard::typeCounter(const QString& text)
{
    list()->setCurrentIndex(list()->model()->index(CounterId, 0));
    auto* current = child<QLineEdit>("dbeValue");
    current->setFocus(Qt::TabFocusReason);
    current->selectAll();
    QTest::keyClicks(current, text);
    QTest::keyClick(current, Qt::Key_Return);
}

qint32 TestKeyboard::counter() const
{
    const AchievementTable& table = m_window->table();
    return table.record(table.rowOfId(CounterId)).value.value_or(-1);
}

void TestKeyboard::undoFromEveryField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QKeySequence>("undo");
    QTest::addColumn<QKeySequence>("redo");
    open();
    // The fields are found in the window, so that one added later is tried too.
    const QStringList fields = focusableControls();
    QVERIFY(fields.contains(u"dbeValue"_s));
    const QList<QKeySequence> undoKeys = action("aUndo")->shortcuts();
    const QList<QKeySequence> redoKeys = action("aRedo")->shortcuts();
    for (const QString& field : fields) {
        for (const QKeySequence& undo : undoKeys) {
            for (const QKeySequence& redo : redoKeys)
                QTest::addRow("%s %s %s", qPrintable(field), qPrintable(undo.toString()), qPrintable(redo.toString()))
                    << field << undo << redo;
        }
    }
    cleanup();
    init();
}

// A value taken in is a step of the window's history, undone and redone by its keys wherever the
// focus is: also in the field it was typed in, right after Enter.
void TestKeyboard::undoFromEveryField()
{
    QFETCH(QString, field);
    QFETCH(QKeySequence, undo);
    QFETCH(QKeySequence, redo);
    open();
    typeCounter(u"99"_s);
    QCOMPARE(counter(), 99);
    QVERIFY(action("aUndo")->isEnabled());
    auto* target = child<QWidget>(qPrintable(field));
    if (target != QApplication::focusWidget()) {
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
    }

    press(undo);
    QCOMPARE(counter(), CounterAtLoad);
    QVERIFY(m_window->history().pendingChanges().empty());
    press(redo);
    QCOMPARE(counter(), 99);
    QCOMPARE(m_window->history().pendingChanges().size(), size_t(1));
}

// Typing not yet taken in is the field's own to undo; once the field holds what the profile holds,
// the next undo is the window's.
void TestKeyboard::fieldUndoesOnlyTextNotTakenIn()
{
    open();
    typeCounter(u"99"_s);
    auto* current = child<QLineEdit>("dbeValue");
    QCOMPARE(QApplication::focusWidget(), current);
    QTest::keyClicks(current, u"5"_s);
    QCOMPARE(current->text(), u"995"_s);
    const int step = m_window->history().stack().index();

    press(QKeySequence::Undo);
    QCOMPARE(current->text(), u"99"_s);
    QCOMPARE(m_window->history().stack().index(), step);
    QCOMPARE(counter(), 99);
    press(QKeySequence::Undo);
    QCOMPARE(counter(), CounterAtLoad);
    QCOMPARE(current->text(), QString::number(CounterAtLoad));
    // Three times, as a player tries it: nothing more to undo, and nothing typed is lost.
    press(QKeySequence::Undo);
    QCOMPARE(counter(), CounterAtLoad);
    QVERIFY(!action("aUndo")->isEnabled());
}

void TestKeyboard::typingInListFindsAsFilterFinds_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << u"English"_s;
    QTest::newRow("Russian") << u"Russian"_s;
}

// A word of any achievement's name, typed in the list in small letters and with "е" for "ё",
// goes to the filter: the achievement is among the rows shown, every row shown matches, and the
// panel shows one of them. Space still ticks the row.
void TestKeyboard::typingInListFindsAsFilterFinds()
{
    QFETCH(QString, language);
    open();
    child<QComboBox>("cbLang")->setCurrentText(language);
    auto* filter = child<QLineEdit>("eFilter");
    const AchievementTable& table = m_window->table();
    const auto& shown = *qobject_cast<const AchievementFilter*>(list()->model());
    int tried = 0;
    for (int row = 0; row < table.recordCount(); ++row) {
        const int id = table.record(row).id.value_or(-1);
        const QStringList words = AchievementTable::calculatedText(AchievementTable::cName, table.record(row))
                                      .split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // The last word, which no search by the start of the name would find.
        const QString typed = words.last().toLower().replace(u'\u0451', u'\u0435');
        filter->clear();
        list()->setFocus(Qt::OtherFocusReason);
        type(typed);
        ++tried;
        QCOMPARE(QApplication::focusWidget(), filter);
        QCOMPARE(filter->text(), typed);
        QList<int> ids;
        for (int shownRow = 0; shownRow < shown.rowCount(); ++shownRow) {
            ids.append(shown.mapToSource(shown.index(shownRow, 0)).row());
        }
        QVERIFY2(ids.contains(id), qPrintable(typed));
        QVERIFY(table.hasCurrent());
        QVERIFY2(ids.contains(table.currentRecord().id.value_or(-1)), qPrintable(typed));
        QCOMPARE(child<QLineEdit>("DBEdit1")->text(),
                 AchievementTable::calculatedText(AchievementTable::cName, table.currentRecord()));
    }
    QCOMPARE(tried, 45);

    // Space ticks the current row, as it did.
    QTest::keyClick(filter, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), list());
    const int current = table.currentRecord().id.value_or(-1);
    const qint32 before = table.currentRecord().isSet.value_or(0);
    QTest::keyClick(list(), Qt::Key_Space);
    QCOMPARE(table.record(table.rowOfId(current)).isSet.value_or(0), before == 0 ? 1 : 0);
    QVERIFY(filter->text().isEmpty());
}

// A filter that matches nothing says so in the list, for the eye and for a screen reader, and the
// panel shows no achievement to edit until a row is shown again.
void TestKeyboard::filterMatchingNothingSaysSo()
{
    open();
    auto* filter = child<QLineEdit>("eFilter");
    auto* note = child<QLabel>("lNoMatch");
    QVERIFY(!note->isVisible());
    typeCounter(u"99"_s);
    list()->setFocus(Qt::OtherFocusReason);
    type(u"qqq"_s);
    QCOMPARE(list()->model()->rowCount(), 0);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), u"No achievement matches \"qqq\"."_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(list())->text(QAccessible::Description), note->text());
    for (const char* field : {"DBEdit1", "dbeValue", "dbeRequiredValue"})
        QVERIFY2(child<QLineEdit>(field)->text().isEmpty(), field);
    QVERIFY(!child<QGroupBox>("gbInfo")->isEnabled());
    QVERIFY(!child<QWidget>("bFix")->isVisible());
    // An undo moves the table, not the panel: it stays empty.
    action("aUndo")->trigger();
    QCOMPARE(counter(), CounterAtLoad);
    QVERIFY(child<QLineEdit>("dbeValue")->text().isEmpty());

    // The note follows the language; the empty row 24 is no match of any filter.
    child<QComboBox>("cbLang")->setCurrentText(u"Russian"_s);
    QCOMPARE(note->text(), GetString(u"NO_MATCH").arg(u"qqq"_s));
    QTest::keyClick(filter, Qt::Key_Escape);
    QVERIFY(!note->isVisible());
    QVERIFY(child<QGroupBox>("gbInfo")->isEnabled());
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(),
             AchievementTable::calculatedText(AchievementTable::cName, m_window->table().currentRecord()));
    QVERIFY(QAccessible::queryAccessibleInterface(list())->text(QAccessible::Description).isEmpty());
}

namespace {

// The letters a text underlines for Alt: each that follows a single "&" ("&&" is an "&").
QString altLetters(const QString& text)
{
    QString letters;
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != u'&')
            continue;
        if (text[at + 1] != u'&')
            letters += text[at + 1].toCaseFolded();
        ++at;
    }
    return letters;
}

// Every text of `actions` has one Alt letter, and no two the same; the same for each submenu.
void checkAltLetters(const QString& menu, const QList<QAction*>& actions)
{
    QString taken;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->menu() ? action->menu()->title() : action->text();
        const QString letters = altLetters(text);
        QVERIFY2(letters.size() == 1, qPrintable(menu + u": "_s + text));
        QVERIFY2(!taken.contains(letters), qPrintable(menu + u": "_s + text + u" repeats a letter of "_s + taken));
        taken += letters;
        if (action->menu())
            checkAltLetters(text, action->menu()->actions());
    }
}

} // namespace

void TestKeyboard::everyMenuItemHasItsOwnAltLetter_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("filter");
    for (const QString& language : {u"English"_s, u"Russian"_s}) {
        // A filter gives the bulk actions the texts that count the rows shown.
        QTest::addRow("%s", qPrintable(language)) << language << QString();
        QTest::addRow("%s, filtered", qPrintable(language)) << language << u"a"_s;
    }
}

// The menu bar, every menu down from it, the found profiles and the list's own menu, walked as
// they are: a menu or an item added later is checked too.
void TestKeyboard::everyMenuItemHasItsOwnAltLetter()
{
    QFETCH(QString, language);
    QFETCH(QString, filter);
    open(true);
    child<QComboBox>("cbLang")->setCurrentText(language);
    child<QLineEdit>("eFilter")->setText(filter);
    for (QMenu* menu : m_window->findChildren<QMenu*>())
        emit menu->aboutToShow();
    QVERIFY(!child<QMenu>("miFound")->actions().isEmpty());
    checkAltLetters(u"menu bar"_s, m_window->menuBar()->actions());

    // The list's menu over the selected rows, as a right click opens it.
    QList<QAction*> listMenu;
    QTimer::singleShot(0, this, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            listMenu = popup->actions();
            popup->close();
        }
    });
    list()->setCurrentIndex(list()->model()->index(0, 0));
    emit list()->customContextMenuRequested(list()->visualRect(list()->currentIndex()).center());
    QVERIFY(!listMenu.isEmpty());
    checkAltLetters(u"list menu"_s, listMenu);
}

void TestKeyboard::exitKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("field");
    QList<QKeySequence> expected{QKeySequence(Qt::CTRL | Qt::Key_X)};
    for (const auto standard : {QKeySequence::Quit, QKeySequence::Close})
        expected += QKeySequence::keyBindings(standard);
    for (const QKeySequence& keys : expected) {
        for (const QString& field : {u"clbList"_s, u"dbeValue"_s})
            QTest::addRow("%s in %s", qPrintable(keys.toString()), qPrintable(field)) << keys << field;
    }
}

// Ctrl+X, the platform's Quit and Close each leave the window, asking first when work is pending.
void TestKeyboard::exitKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, field);
    open();
    QVERIFY(action("aExit")->shortcuts().contains(keys));
    QCOMPARE(action("aExit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    list()->setCurrentIndex(list()->model()->index(CounterId, 0));
    // Without a selection, which Ctrl+X would cut.
    auto* target = child<QWidget>(qPrintable(field));
    target->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    press(keys);
    QVERIFY(!m_window->isVisible());
}

void TestKeyboard::f10OpensTheMenuBar()
{
    open();
    list()->setFocus(Qt::OtherFocusReason);
    press(QKeySequence(Qt::Key_F10));
    QTRY_COMPARE(QApplication::activePopupWidget(), child<QMenu>("miFile"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
