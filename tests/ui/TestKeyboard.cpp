#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/EditHistory.h"
#include "ui/TOrvaneForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The window by keyboard alone: the window's undo and redo from every field.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoFromEveryField_data();
    void undoFromEveryField();
    void fieldUndoesOnlyTextNotTakenIn();

private:
    void open();
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }
    QListView* list() const { return child<QListView>("clbList"); }
    QAction* action(const char* name) const { return child<QAction>(name); }
    // Every control of the window a key can reach now, by name.
    QStringList focusableControls() const;
    void press(const QKeySequence& keys);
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

void TestKeyboard::open()
{
    m_profile = std::make_unique<TempProfile>(ProfileBuilder::typical().build());
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, m_profile->path());
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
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

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
