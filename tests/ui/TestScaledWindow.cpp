#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/TempProfile.h"
#include "ui/TOrvaneForm.h"
#include "ui/widgets/ElidedLabel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// The window on a 2560 x 1600 screen scaled by QT_SCALE_FACTOR (2 and 1.5, one run each): it fits
// the screen and cuts nothing off, in both languages, with a profile deep in a Proton prefix in the
// status bar and a hint in the panel.
class TestScaledWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsAndShowsWholeTexts_data();
    void fitsAndShowsWholeTexts();
};

void TestScaledWindow::initTestCase()
{
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY2(factor > 1, "QT_SCALE_FACTOR is not set");
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), factor);
    // The screen's size in the window's pixels is rounded.
    const QSizeF physical = QSizeF(screen->geometry().size()) * factor;
    QVERIFY2(qAbs(physical.width() - 2560) < factor && qAbs(physical.height() - 1600) < factor,
             qPrintable(u"%1x%2"_s.arg(physical.width()).arg(physical.height())));
}

void TestScaledWindow::fitsAndShowsWholeTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chosenWhenShown");
    const QStringList languages = LanguageFile::languages();
    for (const QString& language : languages) {
        QTest::newRow(qPrintable(language)) << language << false;
        // The first is the one the window starts in.
        if (language != languages.first())
            QTest::addRow("%s chosen in the window", qPrintable(language)) << language << true;
    }
}

void TestScaledWindow::fitsAndShowsWholeTexts()
{
    QFETCH(QString, language);
    QFETCH(bool, chosenWhenShown);
    const TempHome home;
    const QString folder =
        home.path() +
        u"/.steam/steam/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/My Documents/BioWare/Mass Effect/Save"_s;
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/Profile.MassEffectProfile"_s;
    TempProfile::writeFile(path, ProfileBuilder::typical().build());

    TOrvaneForm window(EditorArguments::applicationTitle(false), false, path);
    window.setGameCheck(GameCheck(nullptr));
    auto* chooser = window.findChild<QComboBox*>(u"cbLang"_s);
    const auto choose = [&] { chooser->setCurrentIndex(chooser->findText(language)); };
    if (!chosenWhenShown)
        choose();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (chosenWhenShown) {
        QCoreApplication::processEvents();
        choose();
    }
    // Achievement 13's hint: its counter has reached the target, but it is not ticked.
    auto* list = window.findChild<QListView*>(u"clbList"_s);
    list->setCurrentIndex(list->model()->index(13, 0));
    // The list is fitted to its names once the window is laid out.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    const QRect screen = window.screen()->availableGeometry();
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(u"window %1x%2 on a screen of %3x%4"_s.arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));

    const auto shown = [&](const QWidget* widget) {
        return widget->isVisibleTo(&window) && widget->window() == &window;
    };
    const auto whole = [](const QWidget* widget, const QSize& needed) {
        return widget->width() >= needed.width() && widget->height() >= needed.height();
    };
    const auto describe = [](const QWidget* widget, const QSize& needed) {
        return u"%1 (%2) is %3x%4, needs %5x%6"_s
            .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
            .arg(widget->width())
            .arg(widget->height())
            .arg(needed.width())
            .arg(needed.height());
    };
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Qt's own parts (a dock's title buttons, scroll bars' corners) are laid out by Qt.
        if (!shown(widget) || widget->objectName().startsWith(u"qt_"_s))
            continue;
        if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
            // A text of several lines asks for room to scroll in; it must show its text unscrolled.
            QVERIFY2(text->verticalScrollBar()->maximum() == 0, qPrintable(text->objectName()));
            continue;
        }
        QVERIFY2(whole(widget, widget->minimumSizeHint()), qPrintable(describe(widget, widget->minimumSizeHint())));
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
            const QSize needed(0, label->heightForWidth(label->width()));
            QVERIFY2(whole(label, needed), qPrintable(describe(label, needed)));
        } else if (qobject_cast<ElidedLabel*>(widget)) {
            // Shortened where room is short, whole for a screen reader and in its tooltip.
            QVERIFY(widget->width() >= widget->sizeHint().width() || widget->toolTip() == label->text());
        } else if (label || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget)) {
            QVERIFY2(whole(widget, widget->sizeHint()), qPrintable(describe(widget, widget->sizeHint())));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // The edit's frame and margins around its text.
            const QSize needed(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, 0);
            QVERIFY2(whole(edit, needed), qPrintable(describe(edit, needed)));
        }
    }
    // Every menu of the bar shows, none behind its overflow button.
    QMenuBar* const bar = window.menuBar();
    for (QAction* action : bar->actions())
        QVERIFY2(bar->rect().contains(bar->actionGeometry(action)), qPrintable(action->text()));
    // Every name in the list shows whole.
    int widest = 0;
    QString longest;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (const int width = list->sizeHintForIndex(index).width(); width > widest) {
            widest = width;
            longest = index.data().toString();
        }
    }
    QVERIFY2(widest <= list->viewport()->width(),
             qPrintable(u"%1 needs %2, has %3 in a window of %4 on a screen of %5"_s.arg(longest)
                            .arg(widest)
                            .arg(list->viewport()->width())
                            .arg(window.width())
                            .arg(screen.width())));
}

QTEST_MAIN(TestScaledWindow)
#include "TestScaledWindow.moc"
