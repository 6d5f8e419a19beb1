#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "support/LanguageChoice.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/ChangesDialog.h"
#include "ui/EditHistory.h"
#include "ui/TOrvaneForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// The window as a screen reader sees it through Qt's accessibility interfaces, in process: the
// names of the fields and controls in both languages, the rows' ticks, hints and toggle, and the
// order Tab walks. The suite under tests/a11y/atspi-window.py sees the same over the bus.
class TestAccessibleWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreNamed_data();
    void controlsAreNamed();
    void rowsShowTicksAndHints();
    void rowToggleIsOneEdit();
    void tabFollowsReadingOrder();
    void hiddenPageIsOutOfReach();
    void fieldsSayWhetherTheyTakeTyping();
    void unusedRowSaysWhatItIs_data();
    void unusedRowSaysWhatItIs();
    void changesDialogListsAreNamed();
    void rowFocusFollowsTheList();

private:
    void open(const QByteArray& profile);
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }
    QListView* list() const { return child<QListView>("clbList"); }
    // The list's item for achievement `id`, the filter showing every row.
    QAccessibleInterface* item(int id) const;

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<TOrvaneForm> m_window;
};

void TestAccessibleWindow::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestAccessibleWindow::cleanup()
{
    m_window.reset();
    m_profile.reset();
    m_home.reset();
}

void TestAccessibleWindow::open(const QByteArray& profile)
{
    m_profile = std::make_unique<TempProfile>(profile);
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, m_profile->path());
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QAccessibleInterface* TestAccessibleWindow::item(int id) const
{
    QAccessibleInterface* const view = QAccessible::queryAccessibleInterface(list());
    return view ? view->child(id) : nullptr;
}

void TestAccessibleWindow::controlsAreNamed_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : LanguageFile::languages())
        QTest::newRow(qPrintable(language)) << language;
}

void TestAccessibleWindow::controlsAreNamed()
{
    QFETCH(QString, language);
    open(ProfileBuilder::typical().build());
    // Chosen in the window, so that the names follow a switch of language.
    auto* chooser = child<QComboBox>("cbLang");
    const int index = chooser->findData(language);
    chooser->setCurrentIndex(index == 0 ? 1 : 0);
    chooser->setCurrentIndex(index);
    QCOMPARE(LanguageChoice::chosen(*chooser), language);

    // The panel's fields by their labels.
    const std::pair<const char*, const char16_t*> fields[] = {
        {"DBEdit1", u"Name"},  {"DBMemo1", u"Requirement"}, {"dbeValue", u"Current"}, {"dbeRequiredValue", u"Required"},
        {"DBMemo2", u"Award"}, {"lAchieved", u"Achieved"},
    };
    for (const auto& [name, key] : fields) {
        QAccessibleInterface* const field = QAccessible::queryAccessibleInterface(child<QWidget>(name));
        QVERIFY2(field, name);
        QCOMPARE(field->text(QAccessible::Name), GetString(key) + u':');
    }
    // The controls without a label of their own.
    const std::pair<QWidget*, const char16_t*> controls[] = {
        {child<QWidget>("eFilter"), u"Filter"},
        {list(), u"Achievements"},
        {child<QWidget>("lbChanges"), u"Changes"},
        {m_window->statusBar(), u"Status"},
    };
    for (const auto& [widget, key] : controls) {
        QAccessibleInterface* const control = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(control, qPrintable(widget->objectName()));
        QCOMPARE(control->text(QAccessible::Name), GetString(key));
    }
    // The chooser by what it is for, on every system, its language as its value; the label tied
    // to it says the same.
    QAccessibleInterface* const chooserFace = QAccessible::queryAccessibleInterface(chooser);
    QCOMPARE(chooserFace->role(), QAccessible::ComboBox);
    QCOMPARE(chooserFace->text(QAccessible::Name), GetString(u"Language"));
    QCOMPARE(chooserFace->text(QAccessible::Value), LanguageFile::text(language, u"LanguageName"_s));
    QCOMPARE(chooserFace->childCount(), 1);
    QCOMPARE(chooserFace->child(0)->role(), QAccessible::List);
    QCOMPARE(chooserFace->indexOfChild(chooserFace->child(0)), 0);
    QVERIFY(chooserFace->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    const auto labels = chooserFace->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), GetString(u"Language") + u':');
}

void TestAccessibleWindow::rowsShowTicksAndHints()
{
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.flags[2] = 2;
    open(builder.build());
    QAccessibleInterface* const view = QAccessible::queryAccessibleInterface(list());
    QCOMPARE(view->role(), QAccessible::List);
    QCOMPARE(view->childCount(), list()->model()->rowCount());

    for (int id = 0; id < view->childCount(); ++id) {
        QAccessibleInterface* const row = item(id);
        QVERIFY(row);
        QCOMPARE(row->role(), QAccessible::ListItem);
        QCOMPARE(row->parent(), view);
        QCOMPARE(view->indexOfChild(row), id);
        QCOMPARE(item(id), row);
        const QModelIndex index = list()->model()->index(id, 0);
        QCOMPARE(row->text(QAccessible::Name), index.data().toString());
        // The hint, where the row has one, is read where the eye sees the icon.
        QCOMPARE(row->text(QAccessible::Description), index.data(Qt::ToolTipRole).toString());
        const QAccessible::State state = row->state();
        QCOMPARE(bool(state.checkable), bool(index.flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(bool(state.checked), index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
        QCOMPARE(bool(state.disabled), !(index.flags() & Qt::ItemIsEnabled));
    }
    // The throw counter at its target but not ticked.
    QVERIFY(!item(13)->text(QAccessible::Description).isEmpty());
    QVERIFY(item(2)->state().checked);
    QVERIFY(item(24)->state().disabled);
    QVERIFY(item(24)->actionInterface()->actionNames().isEmpty());

    // A filter hides rows: the list's items are the rows shown, each keeping its own item.
    QAccessibleInterface* const heroism = item(1);
    const QString name = heroism->text(QAccessible::Name);
    QTest::keyClicks(child<QWidget>("eFilter"), name);
    QCOMPARE(view->childCount(), 1);
    QCOMPARE(view->child(0), heroism);
    QCOMPARE(view->indexOfChild(heroism), 0);
    QCOMPARE(heroism->text(QAccessible::Name), name);
}

void TestAccessibleWindow::rowToggleIsOneEdit()
{
    open(ProfileBuilder::typical().build());
    AchievementTable& table = m_window->table();
    QUndoStack& stack = m_window->history().stack();
    auto* changes = child<QListWidget>("lbChanges");
    const int steps = stack.count();
    QCOMPARE(changes->count(), 0);

    // Toggled through its interface, row 6 (not the current row) is ticked as by Space: the list
    // moves there, the table's flag changes in one undo step and the change list shows it.
    QAccessibleInterface* const row = item(6);
    QVERIFY(!row->state().checked);
    QAccessibleActionInterface* const actions = row->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(table.record(table.rowOfId(6)).isSet.value_or(-1), 1);
    QVERIFY(row->state().checked);
    QCOMPARE(list()->currentIndex().row(), 6);
    QCOMPARE(stack.count(), steps + 1);
    QCOMPARE(changes->count(), 1);
    QVERIFY(changes->item(0)->text().contains(row->text(QAccessible::Name)));
    QCOMPARE(changes->accessibleDescription(), LanguageFormat::counted(u"UNSAVED", 1));

    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(table.record(table.rowOfId(6)).isSet.value_or(-1), 0);
    QCOMPARE(stack.count(), steps + 2);
    QCOMPARE(changes->count(), 0);
    stack.undo();
    QVERIFY(row->state().checked);

    // Its focus action makes it the current row, as a click does.
    item(9)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(list()->currentIndex().row(), 9);
    QCOMPARE(table.currentRecord().id, 9);
}

// Tab walks the controls that take something, in reading order, for every achievement: the
// read-only fields are passed, and so is Current where the achievement has no counter.
void TestAccessibleWindow::tabFollowsReadingOrder()
{
    open(ProfileBuilder::typical().build());
    const AchievementTable& table = m_window->table();
    QWidget* const filter = child<QWidget>("eFilter");
    int tried = 0;
    for (int id = 0; id < list()->model()->rowCount(); ++id) {
        if (!(list()->model()->index(id, 0).flags() & Qt::ItemIsEnabled))
            continue;
        list()->setCurrentIndex(list()->model()->index(id, 0));
        QCOMPARE(table.currentRecord().id, id);
        ++tried;
        filter->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), filter);
        QStringList walked;
        for (int step = 0; step < 20; ++step) {
            walked.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == filter)
                break;
        }
        QStringList expected{u"eFilter"_s, u"clbList"_s};
        if (table.currentRecord().value)
            expected.append(u"dbeValue"_s);
        expected.append(u"lAchieved"_s);
        // Achievement 13 has a hint, so that the hint's button is shown too.
        if (child<QWidget>("bFix")->isVisible())
            expected.append(u"bFix"_s);
        expected += QStringList{u"cbLang"_s, u"lbChanges"_s};
        QVERIFY2(walked == expected, qPrintable(QString::number(id) + u": "_s + walked.join(u' ')));
    }
    QCOMPARE(tried, 45);
    list()->setCurrentIndex(list()->model()->index(13, 0));
    QVERIFY(child<QWidget>("bFix")->isVisible());
}

// The page shown while no profile is open keeps its buttons out of a screen reader's reach once a
// profile is open: "Open the demo profile" would otherwise be pressed over the player's work.
void TestAccessibleWindow::hiddenPageIsOutOfReach()
{
    const auto reached = [this] {
        QSet<QObject*> objects;
        std::vector<QAccessibleInterface*> next{QAccessible::queryAccessibleInterface(m_window.get())};
        while (!next.empty()) {
            QAccessibleInterface* const node = next.back();
            next.pop_back();
            if (!node)
                continue;
            objects.insert(node->object());
            for (int index = 0; index < node->childCount(); ++index)
                next.push_back(node->child(index));
        }
        return objects;
    };
    // Without a profile the page and its Open button are there.
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(reached().contains(child<QAbstractButton>("bEmptyOpen")));
    const QList<QAbstractButton*> buttons = child<QWidget>("pEmpty")->findChildren<QAbstractButton*>();
    QVERIFY(!buttons.isEmpty());

    // A profile opened in the same window hides the page, and its buttons go out of reach.
    m_profile = std::make_unique<TempProfile>(ProfileBuilder::typical().build());
    m_window->LoadFile(m_profile->path());
    QVERIFY(!child<QWidget>("pEmpty")->isVisible());
    const QSet<QObject*> withProfile = reached();
    QVERIFY(withProfile.contains(list()));
    for (QAbstractButton* button : buttons)
        QVERIFY2(!withProfile.contains(button), qPrintable(button->objectName()));
}

// Every field of the panel, for every achievement, is editable for a screen reader exactly while
// it takes typing; a read-only one still gives its text to read.
void TestAccessibleWindow::fieldsSayWhetherTheyTakeTyping()
{
    open(ProfileBuilder::typical().build());
    const QList<QWidget*> fields = child<QWidget>("gbInfo")->findChildren<QWidget*>();
    int checked = 0;
    for (int id = 0; id < list()->model()->rowCount(); ++id) {
        if (!(list()->model()->index(id, 0).flags() & Qt::ItemIsEnabled))
            continue;
        list()->setCurrentIndex(list()->model()->index(id, 0));
        for (QWidget* widget : fields) {
            bool readOnly = false;
            QString shown;
            if (const auto* line = qobject_cast<QLineEdit*>(widget)) {
                readOnly = line->isReadOnly();
                shown = line->text();
            } else if (const auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
                readOnly = text->isReadOnly();
                shown = text->toPlainText();
            } else {
                continue;
            }
            ++checked;
            QAccessibleInterface* const face = QAccessible::queryAccessibleInterface(widget);
            const QString where = QString::number(id) + u' ' + widget->objectName();
            QVERIFY2(face->state().editable == !readOnly, qPrintable(where));
            QVERIFY2(face->state().readOnly == readOnly, qPrintable(where));
            QVERIFY2(bool(face->editableTextInterface()) == !readOnly, qPrintable(where));
            QAccessibleTextInterface* const text = face->textInterface();
            QVERIFY2(text, qPrintable(where));
            QCOMPARE(text->text(0, text->characterCount()), shown);
        }
        // Current takes typing exactly where the achievement has a counter.
        QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>("dbeValue"))->state().editable,
                 m_window->table().currentRecord().value.has_value());
    }
    QCOMPARE(checked, 45 * 5);
}

// No row is blank, on screen or for a screen reader, in either language: the game's unused number
// says what it is, and stays disabled.
void TestAccessibleWindow::unusedRowSaysWhatItIs_data()
{
    controlsAreNamed_data();
}

void TestAccessibleWindow::unusedRowSaysWhatItIs()
{
    QFETCH(QString, language);
    open(ProfileBuilder::typical().build());
    child<QComboBox>("cbLang")->setCurrentText(language);
    QAccessibleInterface* const view = QAccessible::queryAccessibleInterface(list());
    for (int id = 0; id < view->childCount(); ++id)
        QVERIFY2(!item(id)->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(QString::number(id)));
    QCOMPARE(item(24)->text(QAccessible::Name), GetString(u"UNUSED_ACHIEVEMENT").arg(24));
    QCOMPARE(list()->model()->index(24, 0).data().toString(), item(24)->text(QAccessible::Name));
    QVERIFY(item(24)->state().disabled);
}

// The lists of the dialog that shows what a restore or an apply would change have names of their own.
void TestAccessibleWindow::changesDialogListsAreNamed()
{
    ChangesDialog dialog(u"Restore"_s, u"caption"_s,
                         {{u"Backup"_s, u"/a"_s, {u"one"_s}, {}}, {u"Original"_s, u"/b"_s, {u"two"_s}, {}}});
    for (const char* name : {"lbCopies", "lbChangeList"}) {
        auto* lines = dialog.findChild<QListWidget*>(QString::fromLatin1(name));
        QVERIFY(lines);
        QCOMPARE(QAccessible::queryAccessibleInterface(lines)->text(QAccessible::Name),
                 GetString(name == std::string_view("lbCopies") ? u"SOURCES" : u"Changes"));
    }
}

// The current row has the focus only while the list has it. (That a screen reader is told when it
// goes, the walk over the bus checks: offscreen, Qt announces nothing.)
void TestAccessibleWindow::rowFocusFollowsTheList()
{
    open(ProfileBuilder::typical().build());
    list()->setCurrentIndex(list()->model()->index(9, 0));
    list()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(list()->hasFocus());
    QAccessibleInterface* const row = item(9);
    QVERIFY(row->state().focused);
    QCOMPARE(QAccessible::queryAccessibleInterface(list())->focusChild(), row);
    QVERIFY(!item(8)->state().focused);

    auto* current = child<QWidget>("dbeValue");
    current->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(current->hasFocus());
    QVERIFY(!row->state().focused);
    QVERIFY(row->state().selected);
    list()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(list()->hasFocus());
    QVERIFY(row->state().focused);
}

QTEST_MAIN(TestAccessibleWindow)
#include "TestAccessibleWindow.moc"
