#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "lang/LangStrings.h"
#include "lang/LanguageFormat.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/EditHistory.h"
#include "ui/TOrvaneForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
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
    const int index = chooser->findText(language);
    chooser->setCurrentIndex(index == 0 ? 1 : 0);
    chooser->setCurrentIndex(index);
    QCOMPARE(chooser->currentText(), language);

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
    // The chooser's name is its item on Linux; the label tied to it names it there.
    QCOMPARE(chooser->accessibleName(), GetString(u"Language"));
    QAccessibleInterface* const chooserFace = QAccessible::queryAccessibleInterface(chooser);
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

void TestAccessibleWindow::tabFollowsReadingOrder()
{
    // Achievement 13 has a hint, so that the hint's button is shown too.
    open(ProfileBuilder::typical().build());
    list()->setCurrentIndex(list()->model()->index(13, 0));
    QVERIFY(child<QWidget>("bFix")->isVisible());

    QWidget* const filter = child<QWidget>("eFilter");
    filter->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), filter);
    QStringList walked;
    for (int step = 0; step < 20; ++step) {
        walked.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == filter)
            break;
    }
    QCOMPARE(walked,
             QStringList({u"eFilter"_s, u"clbList"_s, u"DBEdit1"_s, u"DBMemo1"_s, u"dbeValue"_s, u"dbeRequiredValue"_s,
                          u"lAchieved"_s, u"DBMemo2"_s, u"bFix"_s, u"cbLang"_s, u"lbChanges"_s}));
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
    open(ProfileBuilder::typical().build());
    const QList<QAbstractButton*> buttons = child<QWidget>("pEmpty")->findChildren<QAbstractButton*>();
    QVERIFY(!buttons.isEmpty());
    const QSet<QObject*> withProfile = reached();
    QVERIFY(withProfile.contains(list()));
    for (QAbstractButton* button : buttons)
        QVERIFY2(!withProfile.contains(button), qPrintable(button->objectName()));

    // Without a profile the page and its Open button are there.
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(reached().contains(child<QAbstractButton>("bEmptyOpen")));
}

QTEST_MAIN(TestAccessibleWindow)
#include "TestAccessibleWindow.moc"
