#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "support/LanguageChoice.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/TOrvaneForm.h"
#include "ui/WindowMemory.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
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
    void firstStartUsesTheScreen_data();
    void firstStartUsesTheScreen();
    void remembersPlaceSizeAndLanguage();
    void anyStoredSettingsOpenInsideTheScreen();

private:
    void open(const QString& path, bool debugMode, const QString& language);
    // Whether the window's frame lies inside the screen's available area; says where it is if not.
    bool insideTheScreen() const;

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
    // Every start here is a first one: nothing of the window before is remembered.
    QFile::remove(WindowMemory::settingsFile());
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

bool TestWindowFit::insideTheScreen() const
{
    const QRect available = m_window->screen()->availableGeometry();
    const QRect frame = m_window->frameGeometry();
    if (available.contains(frame))
        return true;
    qWarning("frame %d,%d %dx%d on %dx%d", frame.x(), frame.y(), frame.width(), frame.height(), available.width(),
             available.height());
    return false;
}

void TestWindowFit::firstStartUsesTheScreen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("profile");
    for (const QString& language : {u"English"_s, u"Russian"_s}) {
        QTest::addRow("%s, a profile", qPrintable(language)) << language << true;
        QTest::addRow("%s, none found", qPrintable(language)) << language << false;
    }
}

// With nothing stored the window takes most of the screen's height, and never more than there is.
void TestWindowFit::firstStartUsesTheScreen()
{
    QFETCH(QString, language);
    QFETCH(bool, profile);
    open(profile ? m_home->putProfile(ProfileBuilder::typical().build()) : QString(), false, language);
    QVERIFY(insideTheScreen());
    const QRect available = m_window->screen()->availableGeometry();
    QVERIFY2(m_window->frameGeometry().height() >= available.height() * 3 / 4,
             qPrintable(QString::number(m_window->frameGeometry().height())));
    QVERIFY(m_window->width() >= m_window->height());
}

// The place, the size and the language of the last close come back at the next start, in place of
// the screen's centre and the system's language; a window that is not closed stores nothing.
void TestWindowFit::remembersPlaceSizeAndLanguage()
{
    const QString path = m_home->putProfile(ProfileBuilder::typical().build());
    open(path, false, u"Russian"_s);
    const QRect available = m_window->screen()->availableGeometry();
    const QRect chosen(available.topLeft() + QPoint(30, 20), QSize(available.width() - 60, available.height() * 2 / 3));
    m_window->setGeometry(chosen);
    QCoreApplication::processEvents();
    const QRect placed = m_window->geometry();
    QVERIFY(m_window->close());
#ifdef Q_OS_LINUX
    QCOMPARE(WindowMemory::settingsFile(),
             m_home->path() + u"/.config/"_s + QCoreApplication::applicationName() + u"/settings.ini"_s);
#endif
    QVERIFY(QFileInfo::exists(WindowMemory::settingsFile()));

    // The system says English: the stored choice wins.
    qputenv("LANG", "en_US.UTF-8");
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, path);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCoreApplication::processEvents();
    QCOMPARE(LanguageChoice::chosen(*m_window->findChild<QComboBox*>(u"cbLang"_s)), u"Russian"_s);
    QCOMPARE(m_window->geometry(), placed);

    // Moved but not closed: the next start comes back to the place of the last close.
    m_window->move(m_window->pos() + QPoint(10, 10));
    m_window.reset();
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false, path);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->geometry(), placed);

    // Closed where it opened, in the same language: the file is not written again.
    const QString file = WindowMemory::settingsFile();
    const QByteArray stored = TempProfile::readFile(file);
    const QDateTime modified = QFileInfo(file).lastModified();
    QTest::qWait(20);
    QVERIFY(m_window->close());
    QCOMPARE(TempProfile::readFile(file), stored);
    QCOMPARE(QFileInfo(file).lastModified(), modified);
}

// Whatever the settings file holds (a place off every screen, a size larger than any, another
// screen's maximized window, bytes that are no geometry, a language that is not there), the
// window opens inside the screen and in a language of its list.
void TestWindowFit::anyStoredSettingsOpenInsideTheScreen()
{
    QRandomGenerator random(30);
    const QStringList languages{u"English"_s, u"Russian"_s, u"Klingon"_s, QString(), u"russian"_s};
    for (int round = 0; round < 60; ++round) {
        QByteArray geometry;
        switch (random.bounded(3)) {
        case 0: {
            QWidget placed;
            placed.setGeometry(random.bounded(-6000, 6000), random.bounded(-6000, 6000), random.bounded(1, 9000),
                               random.bounded(1, 9000));
            if (random.bounded(4) == 0)
                placed.setWindowState(Qt::WindowMaximized);
            geometry = placed.saveGeometry();
            break;
        }
        case 1:
            for (int i = random.bounded(80); i > 0; --i)
                geometry.append(char(random.bounded(256)));
            break;
        default:
            // A saved geometry cut short, or with a byte changed.
            QWidget placed;
            placed.setGeometry(10, 10, 500, 300);
            geometry = placed.saveGeometry();
            if (random.bounded(2) == 0)
                geometry.truncate(random.bounded(geometry.size()));
            else
                geometry[random.bounded(geometry.size())] = char(random.bounded(256));
        }
        const QString language = languages.at(random.bounded(languages.size()));
        {
            QSettings settings(WindowMemory::settingsFile(), QSettings::IniFormat);
            settings.setValue(u"window/geometry"_s, geometry);
            settings.setValue(u"window/language"_s, language);
        }
        qputenv("LANG", "C.UTF-8");
        m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCoreApplication::processEvents();
        const QString shown = LanguageChoice::chosen(*m_window->findChild<QComboBox*>(u"cbLang"_s));
        QCOMPARE(shown, language == u"Russian"_s ? u"Russian"_s : u"English"_s);
        QVERIFY2(insideTheScreen(),
                 qPrintable(u"round %1: %2"_s.arg(round).arg(QString::fromLatin1(geometry.toHex()))));
        m_window.reset();
    }
}

QTEST_MAIN(TestWindowFit)
#include "TestWindowFit.moc"
