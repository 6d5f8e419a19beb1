#include "app/WineFonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The editor's fields must show their text wherever the editor runs; under Wine that depends on
// the font engine chosen before the application starts, so this suite has a main of its own.
class TestWineFonts : public QObject
{
    Q_OBJECT

private slots:
    void lineEditDrawsItsText_data();
    void lineEditDrawsItsText();
};

namespace {

// Pixels dark enough to be text (or the field's frame) in a picture of `edit`.
int darkPixels(QLineEdit& edit)
{
    const QImage image = edit.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

} // namespace

void TestWineFonts::lineEditDrawsItsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("a name") << u"Medal of Honor"_s << true;
    QTest::newRow("a counter") << u"150"_s << false;
    QTest::newRow("a Russian name") << u"Медаль Почёта"_s << true;
}

void TestWineFonts::lineEditDrawsItsText()
{
    QFETCH(QString, text);
    QFETCH(bool, readOnly);

    QLineEdit edit;
    edit.setReadOnly(readOnly);
    edit.resize(240, edit.sizeHint().height());
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int frameOnly = darkPixels(edit);

    edit.setText(text);
    // Each glyph darkens a few pixels at the least; the frame is the same in both pictures.
    QVERIFY2(darkPixels(edit) > frameOnly + 4 * text.size(), "the field's text was not drawn");
}

int main(int argc, char* argv[])
{
    useFreeTypeUnderWine();
    QApplication app(argc, argv);
    TestWineFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWineFonts.moc"
