#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "profile/ProfileWriter.h"
#include "storage/SideCopies.h"
#include "support/EnglishWords.h"
#include "support/FakeProcessList.h"
#include "support/LanguageChoice.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/TOrvaneForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every text a player can see or hear of a window and its children: captions, fields, list rows,
// tooltips, the status bar, the actions of its menus. The language chooser counts by its choice.
QStringList visibleTexts(QWidget* root)
{
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren returns descendants only, so without this the root's own tooltip and accessible
    // texts would be missed.
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        // isVisibleTo asks whether the widget would show if root did, so the result does not
        // depend on root being on screen. A closed menu is hidden and drops out here; its actions
        // are gathered after the loop.
        if (widget != root && !widget->isVisibleTo(root))
            continue;
        texts << widget->toolTip() << widget->statusTip() << widget->whatsThis() << widget->accessibleName()
              << widget->accessibleDescription();
        if (widget != root && widget->isWindow())
            texts << widget->windowTitle();
        // None of these classes derives from another, so the order of the chain does not matter.
        // An editable combo box's line edit is a child widget of its own and comes up in its own
        // turn.
        if (const auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* line = qobject_cast<QLineEdit*>(widget))
            texts << line->text() << line->placeholderText();
        else if (const auto* combo = qobject_cast<QComboBox*>(widget))
            texts << combo->currentText();
        else if (const auto* text = qobject_cast<QTextEdit*>(widget))
            texts << text->toPlainText();
        else if (const auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            texts << plain->toPlainText();
        else if (const auto* group = qobject_cast<QGroupBox*>(widget))
            texts << group->title();
        else if (const auto* dock = qobject_cast<QDockWidget*>(widget))
            texts << dock->windowTitle();
        else if (const auto* status = qobject_cast<QStatusBar*>(widget))
            texts << status->currentMessage();
        else if (const auto* menu = qobject_cast<QMenu*>(widget))
            texts << menu->title();
        // Rows are read from the model and not from what is painted, so rows scrolled out of view
        // count too. Only the first column of the top-level rows is read.
        if (const auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
            }
        }
    }
    // Actions are no widgets, so the loop above cannot meet them. Disabled and hidden ones are
    // included, as nothing here asks for their visibility.
    for (const QAction* action : root->findChildren<QAction*>())
        texts << action->text() << action->toolTip() << action->statusTip();
    return texts;
}

} // namespace

// The window in Russian after each of the main actions: no text of it is left in English.
class TestUntranslatedText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowInRussian();

private:
    void expectRussian(QWidget* root, const QString& step);
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }
    QListView* list() const { return child<QListView>("clbList"); }

    const EnglishWords m_english;
    std::unique_ptr<TempHome> m_home;
    // Declared after m_home, so that even without cleanup the window is destroyed before the
    // folder its profile lies in.
    std::unique_ptr<TOrvaneForm> m_window;
    // Paths handed to each word search along with the text, in native and in Qt spelling; the two
    // differ only where the separator is not a slash.
    QStringList m_paths;
    QStringList m_failures;
};

void TestUntranslatedText::init()
{
    m_home = std::make_unique<TempHome>();
    m_failures.clear();
}

void TestUntranslatedText::cleanup()
{
    m_window.reset();
    m_home.reset();
}

// Records instead of failing, so the caller goes on with its next step. The step's name is all
// that tells later at which point a text was on show.
void TestUntranslatedText::expectRussian(QWidget* root, const QString& step)
{
    for (const QString& text : visibleTexts(root)) {
        if (const QStringList words = m_english.foundIn(text, m_paths); !words.isEmpty())
            m_failures.append(u"%1: \"%2\" holds %3"_s.arg(step, text, words.join(u", "_s)));
    }
}

void TestUntranslatedText::windowInRussian()
{
    const QString path = m_home->putProfile(ProfileBuilder::typical().build());
    for (const QString& file : {path, SideCopies::backupPath(path), SideCopies::originalPath(path)})
        m_paths << QDir::toNativeSeparators(file) << file;

    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, path);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    LanguageChoice::choose(*child<QComboBox>("cbLang"), u"Russian"_s);
    expectRussian(m_window.get(), u"load"_s);

    // A tick: the change list and the status bar.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkIndicatorCentre(list(), 1));
    expectRussian(m_window.get(), u"tick"_s);

    // A row with a hint (13's counter has reached its target) and its fix.
    list()->scrollTo(list()->model()->index(13, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(list(), 13));
    expectRussian(m_window.get(), u"hint"_s);

    auto* filter = child<QLineEdit>("eFilter");
    filter->insert(u"мастер"_s);
    expectRussian(m_window.get(), u"filter"_s);
    filter->clear();

    ModalWatcher watcher;
    // A counter that no 32-bit integer holds, refused when the player moves on.
    list()->scrollTo(list()->model()->index(9, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(list(), 9));
    auto* current = child<QLineEdit>("dbeValue");
    QTest::mouseClick(current, Qt::LeftButton);
    current->selectAll();
    QTest::keyClicks(current, u"99999999999"_s);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rowCentre(list(), 10));
    QCoreApplication::processEvents();
    expectRussian(m_window.get(), u"refused counter"_s);
    current->setText(u"13"_s);
    current->setModified(false);

    // The game's question before a save, declined; then the save.
    m_window->setGameCheck(GameCheck(FakeProcessList::of(
        {{4242, {u"Z:\\games\\Mass Effect\\Binaries\\MassEffect.exe"_s}, u"MassEffect.exe"_s, {}}})));
    watcher.answer = QMessageBox::Cancel;
    child<QAction>("aSaveFile")->trigger();
    m_window->setGameCheck(GameCheck(nullptr));
    watcher.answer = QMessageBox::Ok;
    child<QAction>("aSaveFile")->trigger();
    expectRussian(m_window.get(), u"save"_s);

    // Restore's preview, each copy in turn, and Apply's.
    watcher.onDialog = [&](QDialog* dialog) {
        auto* copies = dialog->findChild<QListWidget*>(u"lbCopies"_s);
        for (int row = 0; row < copies->count(); ++row) {
            copies->setCurrentRow(row);
            expectRussian(dialog, u"restore preview"_s);
        }
        dialog->reject();
    };
    child<QAction>("aRestore")->trigger();
    // The file dialogs' filters name their files in Russian too.
    const auto expectRussianFilters = [&](const QFileDialog* dialog, const QString& step) {
        for (const QString& nameFilter : dialog->nameFilters()) {
            if (const QStringList words = m_english.foundIn(nameFilter, m_paths); !words.isEmpty())
                m_failures.append(u"%1: \"%2\" holds %3"_s.arg(step, nameFilter, words.join(u", "_s)));
        }
    };
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        expectRussianFilters(dialog, u"apply dialog"_s);
        dialog->selectFile(SideCopies::backupPath(path));
        static_cast<QDialog*>(dialog)->accept();
    };
    child<QAction>("aApply")->trigger();
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        expectRussianFilters(dialog, u"open dialog"_s);
        static_cast<QDialog*>(dialog)->reject();
    };
    child<QAction>("aOpenFile")->trigger();

    // The core's messages about files that cannot be read or are no profile.
    m_window->LoadFile(m_home->path() + u"/missing.MassEffectProfile"_s);
    const QString notProfile = m_home->path() + u"/notes.MassEffectProfile"_s;
    TempProfile::writeFile(notProfile, QByteArray(4000, 'x'));
    m_paths << QDir::toNativeSeparators(notProfile) << notProfile;
    m_window->LoadFile(notProfile);
    expectRussian(m_window.get(), u"failed load"_s);

    // The refused counter says so beside its field, in no box of its own.
    QVERIFY2(watcher.messages.size() >= 3, qPrintable(watcher.messages.join(u'\n')));
    for (const QString& message : std::as_const(watcher.messages)) {
        if (const QStringList words = m_english.foundIn(message, m_paths); !words.isEmpty())
            m_failures.append(u"message: \"%1\" holds %2"_s.arg(message, words.join(u", "_s)));
    }
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
}

QTEST_MAIN(TestUntranslatedText)
#include "TestUntranslatedText.moc"
