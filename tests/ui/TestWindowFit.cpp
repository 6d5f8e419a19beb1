#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "support/LanguageChoice.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "ui/TOrvaneForm.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Where a Steam library on a Steam Deck's SD card keeps the game's profile under Proton: the
// longest place the lookup knows.
const QString SdCardSaves = u"/run/media/mmcblk0p1/SteamLibrary/steamapps/compatdata/17460/pfx/drive_c/users/"
                            u"steamuser/Documents/BioWare/Mass Effect/Save"_s;

} // namespace

// The window on a small screen, such as a Steam Deck's (the screen's size comes from the platform's
// configuration file that the suite is started with): it opens inside the screen's available area
// in both languages and both modes, with a long path, and its minimum width depends on neither.
class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
    void minimumWidthIgnoresPathAndLanguage();

private:
    void open(const QString& path, bool debugMode, const QString& language);

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TOrvaneForm> m_window;
};

void TestWindowFit::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestWindowFit::cleanup()
{
    m_window.reset();
    m_home.reset();
}

void TestWindowFit::open(const QString& path, bool debugMode, const QString& language)
{
    // The language the window starts in, as a player's system would choose it.
    qputenv("LANG", (LanguageFile::text(language, u"Locale"_s) + u".UTF-8"_s).toLatin1());
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(debugMode), debugMode, path);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    LanguageChoice::choose(*m_window->findChild<QComboBox*>(u"cbLang"_s), language);
    QCoreApplication::processEvents();
}

void TestWindowFit::opensInsideTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("debugMode");
    for (const QString& language : LanguageFile::languages()) {
        QTest::addRow("%s", qPrintable(language)) << language << false;
        QTest::addRow("%s, debug mode", qPrintable(language)) << language << true;
    }
}

void TestWindowFit::opensInsideTheScreen()
{
    QFETCH(QString, language);
    QFETCH(bool, debugMode);
    const QString folder = m_home->path() + SdCardSaves;
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/Profile.MassEffectProfile"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ProfileBuilder::typical().build());
    file.close();

    open(path, debugMode, language);
    const QRect available = m_window->screen()->availableGeometry();
    QVERIFY2(available.contains(m_window->frameGeometry()),
             qPrintable(u"frame %1,%2 %3x%4 on %5x%6"_s.arg(m_window->frameGeometry().x())
                            .arg(m_window->frameGeometry().y())
                            .arg(m_window->frameGeometry().width())
                            .arg(m_window->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    // The raw grid shows every column without a sideways scroll, or the window takes the whole
    // width of a screen too narrow for them.
    if (debugMode) {
        const auto* grid = m_window->findChild<QTableView*>(u"gData"_s);
        QCoreApplication::processEvents();
        const int columns = grid->horizontalHeader()->length();
        QVERIFY2(columns <= grid->viewport()->width() || m_window->frameGeometry().width() == available.width(),
                 qPrintable(u"%1 > %2 in %3"_s.arg(columns).arg(grid->viewport()->width()).arg(m_window->width())));
    }
    // Nothing inside asks for more than the screen has.
    QVERIFY(m_window->minimumSizeHint().width() <= available.width());
    QVERIFY(m_window->minimumSizeHint().height() <= available.height());
    const auto* shown = m_window->statusBar()->findChild<QLabel*>(u"lStatusPath"_s);
    QCOMPARE(shown->text(), QDir::toNativeSeparators(path));
    QVERIFY(shown->minimumSizeHint().width() < shown->fontMetrics().horizontalAdvance(shown->text()));
}

void TestWindowFit::minimumWidthIgnoresPathAndLanguage()
{
    const QString shortPath = m_home->putProfile(ProfileBuilder::typical().build());
    QList<int> widths;
    for (const QString& language : LanguageFile::languages()) {
        for (const QString& path : {shortPath, QString(shortPath).insert(shortPath.lastIndexOf(u'/'), SdCardSaves)}) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile::copy(shortPath, path);
            open(path, false, language);
            widths.append(m_window->minimumSizeHint().width());
            m_window.reset();
        }
    }
    QCOMPARE(widths, QList<int>(widths.size(), widths.first()));
}

QTEST_MAIN(TestWindowFit)
#include "TestWindowFit.moc"
