#include "BuildInfo.h"
#include "ModalWatcher.h"
#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "support/LanguageFile.h"
#include "ui/TAboutBoxForm.h"
#include "ui/TOrvaneForm.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Takes the links the About box hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTitleVersionAndLinks();
    void productLineInDebugMode();
    void captionsFollowLanguageButVersionKeepsItsWord();
    void linksOpenWithTheDesktop();
    void opensCentredThenWhereItWasLeft();
    void builtWhenFirstOpened();

private:
    void open(bool debugMode = false);
    QLabel* label(const char* name) const { return m_about->findChild<QLabel*>(QString::fromLatin1(name)); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TOrvaneForm> m_window;
    // Has m_window as its parent and is deleted with it, so it must not be used once cleanup() has
    // reset the window.
    TAboutBoxForm* m_about = nullptr;
};

void TestAboutBox::init()
{
    m_home = std::make_unique<TempHome>();
}

void TestAboutBox::cleanup()
{
    // The window goes first, while the home it was started in still exists.
    m_window.reset();
    m_home.reset();
}

void TestAboutBox::open(bool debugMode)
{
    const QString title = EditorArguments::applicationTitle(debugMode);
    m_window = std::make_unique<TOrvaneForm>(title, debugMode);
    m_about = new TAboutBoxForm(title, m_window.get());
    m_window->setAboutBox(m_about);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAboutBox::showsTitleVersionAndLinks()
{
    open();
    QVERIFY(!m_about->isVisible());
    QCOMPARE(m_about->windowTitle(), u"About"_s);
    QCOMPARE(label("ProductName")->text(), u"Orvane Profile Editor"_s);
    QCOMPARE(label("Version")->text(), u"Version 1.0.1.1"_s);
    QCOMPARE(label("lMailMe")->text(), u"Mail me:"_s);
    // On Windows both lines come from the program's version resource.
    QCOMPARE(label("Copyright")->text(), QString::fromUtf8(ORVANE_COPYRIGHT));
    for (const char* link : {"Label2", "Label3"}) {
        QCOMPARE(label(link)->toolTip(), u"Посетить сайт"_s);
        QCOMPARE(label(link)->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(label(link)->font().underline());
    }
    QVERIFY(!m_window->windowIcon().isNull());
    QVERIFY(!m_about->windowIcon().isNull());
    // Equal cache keys mean the label shows the very pixmap the icon gives at 48 by 48, not just
    // one that looks alike.
    QCOMPARE(label("iIcon")->pixmap().cacheKey(), m_about->windowIcon().pixmap(48, 48).cacheKey());
}

void TestAboutBox::productLineInDebugMode()
{
    open(true);
    QCOMPARE(label("ProductName")->text(), u"Orvane Profile Editor(Debug mode)"_s);
}

void TestAboutBox::captionsFollowLanguageButVersionKeepsItsWord()
{
    open();
    const QString englishThanks = label("pTnx")->text();
    QTest::keyClick(m_window->findChild<QComboBox*>(u"cbLang"_s), Qt::Key_Down);

    QCOMPARE(m_about->windowTitle(), u"О программе"_s);
    QCOMPARE(label("lMailMe")->text(), u"Напиши мне:"_s);
    QCOMPARE(label("pTnx")->text(), LanguageFile::text(u"Russian"_s, u"Tnx"_s));
    // Without this the comparison above would also pass if both languages had the same text.
    QVERIFY(label("pTnx")->text() != englishThanks);
    QCOMPARE(label("Version")->text(), u"Version 1.0.1.1"_s);
}

void TestAboutBox::linksOpenWithTheDesktop()
{
    open();
    UrlCatcher catcher;
    for (const QString& scheme : {u"http"_s, u"https"_s, u"mailto"_s})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");

    QTest::mouseClick(label("Label2"), Qt::LeftButton);
    QTest::mouseClick(label("Label3"), Qt::LeftButton);
    // The handlers belong to the whole process and the catcher to this function, so they are
    // removed before the checks, which may return early.
    for (const QString& scheme : {u"http"_s, u"https"_s, u"mailto"_s})
        QDesktopServices::unsetUrlHandler(scheme);

    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls[0], QUrl(label("Label2")->text()));
    // The label shows the bare address; the scheme is added when it is opened.
    QCOMPARE(catcher.urls[1], QUrl(u"mailto:"_s + label("Label3")->text()));
}

void TestAboutBox::opensCentredThenWhereItWasLeft()
{
    open();
    ModalWatcher watcher;
    QList<QRect> shown;
    QList<QRect> frames;
    bool modal = false;
    watcher.onDialog = [&](QDialog* dialog) {
        shown.append(dialog->geometry());
        frames.append(dialog->frameGeometry());
        modal = dialog == m_about && dialog->isModal();
        // Leaves the box off centre, so that a remembered place differs from a centred one.
        dialog->move(dialog->pos() + QPoint(30, 20));
        dialog->reject();
    };

    m_window->findChild<QAction*>(u"aAbout"_s)->trigger();
    QCOMPARE(shown.size(), 1);
    QVERIFY(modal);
    const QPoint offset = frames[0].center() - m_window->frameGeometry().center();
    // Centres are whole pixels, so odd and even sizes cannot match exactly.
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(u"off centre by %1,%2"_s.arg(offset.x()).arg(offset.y())));
    QCOMPARE(m_about->size(), shown[0].size());

    m_window->findChild<QAction*>(u"aAbout"_s)->trigger();
    QCOMPARE(shown.size(), 2);
    // If the box first opened at 100,80, it was left at 130,100 and has to open there again.
    QCOMPARE(shown[1].topLeft(), shown[0].topLeft() + QPoint(30, 20));
}

// Without a box given, the window makes none until About is chosen, then one in the language
// chosen by then, which it keeps.
void TestAboutBox::builtWhenFirstOpened()
{
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!m_window->findChild<TAboutBoxForm*>());
    QTest::keyClick(m_window->findChild<QComboBox*>(u"cbLang"_s), Qt::Key_Down);

    ModalWatcher watcher;
    QList<QDialog*> shown;
    QStringList titles;
    watcher.onDialog = [&](QDialog* dialog) {
        shown.append(dialog);
        titles.append(dialog->windowTitle());
        dialog->reject();
    };
    for (int opening = 0; opening < 2; ++opening)
        m_window->findChild<QAction*>(u"aAbout"_s)->trigger();
    QCOMPARE(titles, (QStringList{u"О программе"_s, u"О программе"_s}));
    QCOMPARE(shown.at(1), shown.at(0));
    QCOMPARE(m_window->findChildren<TAboutBoxForm*>().size(), 1);
    m_about = m_window->findChild<TAboutBoxForm*>();
    QCOMPARE(label("ProductName")->text(), u"Orvane Profile Editor"_s);
}

QTEST_MAIN(TestAboutBox)
#include "TestAboutBox.moc"
