#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "storage/SideCopies.h"
#include "support/LanguageChoice.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/DemoProfile.h"
#include "ui/EditHistory.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The profile the window edits, another one the Found profiles menu lists and the file dialogs
// choose, a backup and an original to restore, and a shipped demo: every way to another file
// has somewhere to go.
class Fixture
{
public:
    Fixture()
    {
        ProfileBuilder other = m_builder;
        other.flags[3] = 1;
        m_other = m_home.putProfile(other.build());
        ProfileBuilder copy = m_builder;
        copy.flags[8] = 0;
        TempProfile::writeFile(SideCopies::backupPath(m_profile.path()), copy.build());
        TempProfile::writeFile(SideCopies::originalPath(m_profile.path()), copy.build());
        const QString programFolder = m_home.path() + u"/prefix/bin"_s;
        QDir().mkpath(programFolder + u"/demo"_s);
        TempProfile::writeFile(programFolder + u"/demo/Profile.MassEffectProfile"_s, m_builder.build());

        m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, m_profile.path());
        m_window->setGameCheck(GameCheck(nullptr));
        m_window->setDemoProfile(
            DemoProfile(DemoProfile::shippedFolders(programFolder), m_home.path() + u"/data/demo"_s));
        m_about = new TAboutBoxForm(m_window->windowTitle(), m_window.get());
        m_window->setAboutBox(m_about);
        m_window->show();
        m_window->activateWindow();
        m_active = QTest::qWaitForWindowActive(m_window.get());
        LanguageChoice::choose(*namedChild<QComboBox>(*m_window, "cbLang"), u"English"_s);
        // Found profiles fills itself as it opens.
        for (QMenu* menu : m_window->findChildren<QMenu*>())
            emit menu->aboutToShow();
    }

    // Every action of the window by a name that stays from one window to the next: its own, or
    // its parent's with its place among the parent's unnamed actions.
    std::vector<std::pair<QString, QAction*>> actions() const
    {
        std::vector<std::pair<QString, QAction*>> named;
        QHash<QObject*, int> unnamed;
        for (QAction* action : m_window->findChildren<QAction*>()) {
            QString name = action->objectName();
            if (name.isEmpty())
                name = action->parent()->objectName() + u'#' + QString::number(unnamed[action->parent()]++);
            named.emplace_back(name, action);
        }
        return named;
    }
    QAction* action(const QString& name) const
    {
        for (const auto& [found, action] : actions()) {
            if (found == name)
                return action;
        }
        return nullptr;
    }
    // The buttons of the page shown while no profile is open.
    QList<QAbstractButton*> emptyStateButtons() const
    {
        return namedChild<QWidget>(*m_window, "pEmpty")->findChildren<QAbstractButton*>();
    }

    // A tick in the list, as the player makes it: the change that must not be lost.
    void tick()
    {
        auto* list = namedChild<QListView>(*m_window, "clbList");
        list->scrollTo(list->model()->index(TickedId, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkIndicatorCentre(list, TickedId));
    }
    bool tickPending() const
    {
        for (const PendingChanges::Change& change : m_window->history().pendingChanges()) {
            if (change.id == TickedId && change.column == AchievementTable::IsSet && change.after == 1)
                return true;
        }
        return false;
    }

    void drop() const
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_other)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_window.get(), &enter);
        QDropEvent dropEvent(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(m_window.get(), &dropEvent);
    }

    static constexpr int TickedId = 1;
    const ProfileBuilder m_builder = ProfileBuilder::typical();
    TempHome m_home;
    TempProfile m_profile{m_builder.build()};
    QString m_other;
    std::unique_ptr<TOrvaneForm> m_window;
    TAboutBoxForm* m_about = nullptr;
    bool m_active = false;
};

} // namespace

// With a change pending, every way the window offers, each action and its shortcuts, each button
// of the no-profile page, a language, a drop and a close, either keeps the change or asks; and the
// answer that Enter or Esc gives every question neither writes the profile (unless the action is
// Save) nor drops the change. The ways are found in the window, so that a new one is tried too.
class TestPendingWorkKept : public QObject
{
    Q_OBJECT

private slots:
    void everyWayKeepsTheWork_data();
    void everyWayKeepsTheWork();
};

void TestPendingWorkKept::everyWayKeepsTheWork_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("answer");
    // What became of the profile on disk after the change: nothing, damaged by another program, or
    // removed.
    QTest::addColumn<QString>("disk");

    std::vector<std::tuple<QString, QString, QKeySequence>> ways;
    {
        const Fixture fixture;
        for (const auto& [name, action] : fixture.actions()) {
            ways.emplace_back(u"action"_s, name, QKeySequence());
            for (const QKeySequence& keys : action->shortcuts())
                ways.emplace_back(u"shortcut"_s, name, keys);
        }
        for (const QAbstractButton* button : fixture.emptyStateButtons())
            ways.emplace_back(u"button"_s, button->objectName(), QKeySequence());
        const auto* languages = namedChild<QComboBox>(*fixture.m_window, "cbLang");
        for (int index = 0; index < languages->count(); ++index)
            ways.emplace_back(u"language"_s, languages->itemData(index).toString(), QKeySequence());
    }
    ways.emplace_back(u"drop"_s, QString(), QKeySequence());
    ways.emplace_back(u"close"_s, QString(), QKeySequence());

    for (const char* disk : {"as loaded", "damaged", "removed"}) {
        for (const auto& [kind, name, keys] : ways) {
            for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
                QTest::addRow("%s %s %s, %s, %s", qPrintable(kind), qPrintable(name), qPrintable(keys.toString()),
                              answer == Qt::Key_Return ? "Enter" : "Esc", disk)
                    << kind << name << keys << int(answer) << QString::fromLatin1(disk);
            }
        }
    }
}

void TestPendingWorkKept::everyWayKeepsTheWork()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QKeySequence, keys);
    QFETCH(int, answer);
    QFETCH(QString, disk);
    Fixture fixture;
    TOrvaneForm& window = *fixture.m_window;
    QVERIFY(fixture.m_active);
    fixture.tick();
    QVERIFY(fixture.tickPending());
    if (disk == u"damaged"_s)
        fixture.m_profile.write(fixture.m_builder.build().left(300));
    else if (disk == u"removed"_s)
        QVERIFY(QFile::remove(fixture.m_profile.path()));
    const QByteArray before = fixture.m_profile.read();

    ModalWatcher watcher;
    watcher.key = Qt::Key(answer);
    // A file dialog is the player's choice of a file: the other profile.
    watcher.onFileDialog = [&](QFileDialog* dialog) {
        dialog->selectFile(fixture.m_other);
        static_cast<QDialog*>(dialog)->accept();
    };
    bool saving = false;
    if (kind == u"action"_s || kind == u"shortcut"_s) {
        QAction* action = fixture.action(name);
        QVERIFY2(action, qPrintable(name));
        saving = action->objectName() == u"aSaveFile"_s && disk == u"as loaded"_s;
        if (kind == u"action"_s) {
            action->trigger();
        } else {
            QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
            QTest::keySequence(focus, keys);
        }
    } else if (kind == u"button"_s) {
        namedChild<QAbstractButton>(window, qPrintable(name))->click();
    } else if (kind == u"language"_s) {
        LanguageChoice::choose(*namedChild<QComboBox>(window, "cbLang"), name);
    } else if (kind == u"drop"_s) {
        fixture.drop();
    } else {
        window.close();
    }
    // A drop asks once it is over.
    QTest::qWait(0);
    QCoreApplication::processEvents();

    const QString asked = watcher.messages.join(u'\n');
    QVERIFY2(window.isVisible(), qPrintable(asked));
    QCOMPARE(window.profilePath(), fixture.m_profile.path());
    if (saving) {
        QVERIFY(fixture.m_profile.read() != before);
        QVERIFY(window.history().pendingChanges().empty());
        return;
    }
    QVERIFY2(fixture.m_profile.read() == before, qPrintable(u"written after: "_s + asked));
    QCOMPARE(QFile::exists(fixture.m_profile.path()), disk != u"removed"_s);
    // An undo or a later edit keeps the tick within reach of the history.
    if (!fixture.tickPending()) {
        QVERIFY2(window.history().stack().count() > 0, qPrintable(u"dropped after: "_s + asked));
        window.history().stack().setIndex(1);
        QVERIFY2(fixture.tickPending(), qPrintable(u"dropped after: "_s + asked));
    }
}

QTEST_MAIN(TestPendingWorkKept)
#include "TestPendingWorkKept.moc"
