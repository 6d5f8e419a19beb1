#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "lang/LangStrings.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/ChangesDialog.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The window's smaller parts: View > Changes, the About box's Close, the dialogs' lines and
// columns, and the list after a load that ends early.
class TestWindowDetails : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewChangesBringsThePaneBack();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void changesDialogLinesWrap();
    void openDialogShowsWholeColumns();
    void loadEndingEarlyShowsOneProfile();

private:
    void open();
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<TOrvaneForm> m_window;
};

void TestWindowDetails::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestWindowDetails::cleanup()
{
    m_window.reset();
    m_profile.reset();
    m_home.reset();
}

void TestWindowDetails::open()
{
    m_profile = std::make_unique<TempProfile>(ProfileBuilder::typical().build());
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, m_profile->path());
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    child<QComboBox>("cbLang")->setCurrentText(u"English"_s);
}

void TestWindowDetails::viewChangesBringsThePaneBack()
{
    open();
    auto* pane = child<QDockWidget>("dChanges");
    QAction* item = child<QAction>("aChanges");
    QVERIFY(child<QMenu>("miView")->actions().contains(item));
    QCOMPARE(item->text(), u"&Changes"_s);
    QVERIFY(item->isChecked());
    pane->close();
    QVERIFY(!pane->isVisible());
    QVERIFY(!item->isChecked());
    item->trigger();
    QVERIFY(pane->isVisible());
    // The pane's title stays without the menu's Alt letter.
    QCOMPARE(pane->windowTitle(), u"Changes"_s);
}

void TestWindowDetails::aboutBoxCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << u"Enter"_s;
    QTest::newRow("Esc") << u"Esc"_s;
    QTest::newRow("Close") << u"Close"_s;
}

// Its one button closes it, and so do Enter and Esc.
void TestWindowDetails::aboutBoxCloses()
{
    QFETCH(QString, how);
    open();
    TAboutBoxForm about(m_window->windowTitle(), m_window.get());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QList<QPushButton*> buttons = about.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QVERIFY(buttons.first()->isDefault());
    if (how == u"Close"_s)
        buttons.first()->click();
    else
        QTest::keyClick(&about, how == u"Enter"_s ? Qt::Key_Return : Qt::Key_Escape);
    QVERIFY(!about.isVisible());
}

// The choices and the change lines wrap at the dialog's width: nothing runs off to the right.
void TestWindowDetails::changesDialogLinesWrap()
{
    const QString longLine = u"Make it the same as the source: /a/rather/deep/folder/of/a/Proton/prefix/drive_c/users/"
                             u"steamuser/Documents/BioWare/Mass Effect/Save/Profile.MassEffectProfile, saved today"_s;
    ChangesDialog dialog(u"Apply"_s, u"caption"_s,
                         {{longLine, u"/a"_s, {longLine}, {}}, {u"Add what is missing"_s, u"/a"_s, {u"one"_s}, {}}});
    dialog.resize(400, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char* name : {"lbCopies", "lbChangeList"}) {
        auto* lines = dialog.findChild<QListWidget*>(QString::fromLatin1(name));
        QCoreApplication::processEvents();
        QCOMPARE(lines->horizontalScrollBar()->maximum(), 0);
        const QRect first = lines->visualItemRect(lines->item(0));
        QVERIFY2(first.width() <= lines->viewport()->width(), name);
        QVERIFY2(first.height() >= 2 * lines->fontMetrics().height(), name);
    }
}

// Qt's own Open dialog shows each column's title whole and every column in view.
void TestWindowDetails::openDialogShowsWholeColumns()
{
    open();
    ModalWatcher watcher;
    bool seen = false;
    // Checked once the dialog is closed: a check that fails inside would leave it open.
    QStringList cut;
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        for (const QTreeView* view : dialog->findChildren<QTreeView*>()) {
            if (!view->isVisible())
                continue;
            const QHeaderView* header = view->header();
            for (int column = 1; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                seen = true;
                if (header->sectionSize(column) < header->sectionSizeHint(column))
                    cut.append(header->model()->headerData(column, Qt::Horizontal).toString());
            }
            if (header->length() > view->viewport()->width())
                cut.append(u"the view"_s);
        }
        dialog->reject();
    };
    child<QAction>("aOpenFile")->trigger();
    QVERIFY(seen);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", ")));
}

// Cut at every place across its achievement data, a profile that ends early shows only what it
// holds: each row is one of its records, or says that the profile has none for it; no row of the
// profile before stays, ticked or not.
void TestWindowDetails::loadEndingEarlyShowsOneProfile()
{
    open();
    const ProfileBuilder builder = ProfileBuilder::typical();
    const QByteArray whole = builder.build();
    const TempProfile cut(QByteArray{});
    ModalWatcher watcher;
    auto* list = child<QListView>("clbList");
    int partial = 0;
    for (qsizetype length = whole.size() - 1; length > 0; length -= 37) {
        m_window->LoadFile(m_profile->path());
        cut.write(whole.left(length));
        m_window->LoadFile(cut.path());
        const AchievementTable& table = m_window->table();
        if (table.recordCount() == 0 || table.recordCount() == 46)
            continue;
        ++partial;
        for (int id = 0; id < list->model()->rowCount(); ++id) {
            const QModelIndex index = list->model()->index(id, 0);
            const int row = table.rowOfId(id);
            if (row >= 0) {
                QCOMPARE(index.data().toString(),
                         AchievementTable::listedName(
                             AchievementTable::calculatedText(AchievementTable::cName, table.record(row)), id));
                continue;
            }
            QCOMPARE(index.data().toString(), GetString(u"NOT_IN_PROFILE"));
            QCOMPARE(index.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            QVERIFY(!(index.flags() & Qt::ItemIsEnabled));
        }
        // The status bar says which profile it is.
        QCOMPARE(m_window->profilePath(), cut.path());
    }
    QVERIFY(partial > 0);
}

QTEST_MAIN(TestWindowDetails)
#include "TestWindowDetails.moc"
