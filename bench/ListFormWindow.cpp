// The fair reference for the editor's start-up: a main window laid out like the editor's, with a
// menu, a list of 46 checkable text rows, a group of labels and fields with text in them and a
// drop-down list, as large as the editor opens on the same screen, so that it loads the same
// fonts and draws about as many pixels and glyphs, but reads no language pack and no profile.
#include "app/FirstFrameExit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Row texts of about the length of the achievement names, from a mix of upper and lower case.
QString rowText(int row)
{
    static const QStringList words = u"Lorem Ipsum dolor Sit amet Consectetur adipiscing Elit sed Do eiusmod "
                                     u"Tempor incididunt Ut labore Et dolore Magna aliqua Quis nostrud"_s.split(u' ');
    const auto word = [](int i) { return words[i % words.size()]; };
    return word(3 * row) + u' ' + word(3 * row + 1) + u' ' + word(3 * row + 2);
}

QPlainTextEdit* memo(const QString& text)
{
    auto* edit = new QPlainTextEdit(text);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    FirstFrameExit::installIfRequested();

    QMainWindow window;
    // The editor takes seven eighths of its screen's height at first, and as much of its width
    // as its list's names need, which here is more than that.
    const QSize available = window.screen()->availableGeometry().size();
    window.resize(available * 7 / 8);
    QMenu* file = window.menuBar()->addMenu(u"&File"_s);
    file->addAction(u"&Open..."_s);
    file->addAction(u"&Save"_s);
    window.menuBar()->addMenu(u"&About"_s);

    auto* list = new QListWidget;
    for (int row = 0; row < 46; ++row) {
        auto* item = new QListWidgetItem(rowText(row), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row % 5 == 0 ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(0);

    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(u"Name:"_s), 0, 0);
    grid->addWidget(new QLineEdit(u"Lorem ipsum dolor"_s), 0, 1);
    grid->addWidget(new QLabel(u"Requirement:"_s), 1, 0);
    grid->addWidget(memo(u"Consectetur adipiscing elit sed do eiusmod tempor incididunt"_s), 1, 1);
    grid->addWidget(new QLabel(u"Current:"_s), 2, 0);
    grid->addWidget(new QLineEdit(u"67"_s), 2, 1);
    grid->addWidget(new QLabel(u"Required:"_s), 3, 0);
    grid->addWidget(new QLineEdit(u"150"_s), 3, 1);
    grid->addWidget(new QCheckBox(u"Achieved:"_s), 4, 0, 1, 2);
    grid->addWidget(new QLabel(u"Prize:"_s), 5, 0);
    grid->addWidget(memo(u"Ut labore et dolore magna aliqua quis nostrud exercitation ullamco 25%"_s), 5, 1);

    // The languages by their own names, as the editor lists them: the second one's letters are
    // Cyrillic, which the font machinery finds a face for.
    auto* language = new QComboBox;
    language->addItems({u"English"_s, u"Русский"_s});
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(language);
    auto* info = new QVBoxLayout;
    info->addWidget(group);
    info->addLayout(bottom);

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(list, 1);
    layout->addLayout(info, 2);
    window.setCentralWidget(central);
    window.show();
    return QApplication::exec();
}
