/*
 * Checks that bytes in code page 1251 become the right Unicode text. Qt Test pairs each _data
 * method with the method of the same name and calls that one once per row, which QFETCH reads. One
 * pair calls CodePage1251::decode on hand-made bytes. The other looks names up in the texts loaded
 * last, so initTestCase has to load Russian first.
 */
#include "lang/CodePage1251.h"
#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The code page 1251 converter, through whichever converter the platform offers, and the Russian
// texts that go through it.
class TestCodePage1251 : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; russianNames depends on it, because GetString answers from
    // the language loaded last.
    void initTestCase() { LanguagePack::loadLanguage(u"Russian"_s); }
    void decodesTheCodePage_data();
    void decodesTheCodePage();
    void russianNames_data();
    void russianNames();
};

namespace {

// Builds the bytes from first to last, both included: 0xc0 to 0xdf gives 32 bytes. The counter is
// an int, since an eight-bit one could not pass 0xff and the loop would not end.
QByteArray byteRange(int first, int last)
{
    QByteArray bytes;
    for (int b = first; b <= last; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// The Unicode side of byteRange, again with both ends included. The counter is a char16_t, so last
// must stay below 0xffff or it would wrap to zero and loop on.
QString unitRange(char16_t first, char16_t last)
{
    QString text;
    for (char16_t c = first; c <= last; ++c)
        text += QChar(c);
    return text;
}

} // namespace

void TestCodePage1251::decodesTheCodePage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Empty input has to yield an empty string, not an empty optional, because the test checks the
    // optional before the text.
    QTest::newRow("nothing") << QByteArray() << QString();
    QTest::newRow("ASCII") << byteRange(0x01, 0x7f) << unitRange(0x01, 0x7f);
    // The letters run in the same order on both sides, 0x350 apart: 0xc0 becomes U+0410 and 0xdf
    // becomes U+042F.
    QTest::newRow("capitals А to Я") << byteRange(0xc0, 0xdf) << unitRange(0x0410, 0x042f);
    QTest::newRow("small а to я") << byteRange(0xe0, 0xff) << unitRange(0x0430, 0x044f);
    // Ё and ё lie outside the two unbroken runs in both encodings, so the ranges above do not
    // cover them.
    QTest::newRow("Ё and ё") << QByteArray("\xa8\xb8") << u"Ёё"_s;
    // The upper half outside the alphabet, where code pages that share the letters differ.
    QTest::newRow("signs") << QByteArray("\x88\x85\x96\x97\xab\xbb\xb9\x93\x94") << u"€…–—«»№“”"_s;
    QTest::newRow("Ukrainian and Belarusian letters")
        << QByteArray("\xaa\xba\xaf\xbf\xb2\xb3\xa1\xa2") << u"ЄєЇїІіЎў"_s;
    // The length is given because the constructor would otherwise stop at the NUL and keep only
    // the first of the three bytes.
    QTest::newRow("a NUL inside") << QByteArray("\xcc\x00\xe0", 3) << u"М\u0000а"_s;
}

void TestCodePage1251::decodesTheCodePage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::optional<QString> decoded = CodePage1251::decode(bytes);
    // Ends the row here when decode returns nothing, as the next line reads through the optional.
    QVERIFY(decoded);
    QCOMPARE(*decoded, text);
}

// The names as they must appear, written here in UTF-8.
void TestCodePage1251::russianNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");

    QTest::newRow("0") << 0 << u"Медаль Почёта"_s;
    QTest::newRow("1") << 1 << u"Медаль за героизм"_s;
    QTest::newRow("2") << 2 << u"Медаль за выдающиеся заслуги"_s;
    QTest::newRow("3") << 3 << u"Орден Почётного легиона Совета"_s;
    QTest::newRow("4") << 4 << u"Почётная награда за корпоративную службу"_s;
    QTest::newRow("5") << 5 << u"Медаль за выслугу лет"_s;
    QTest::newRow("6") << 6 << u"Медаль за боевые заслуги"_s;
    QTest::newRow("7") << 7 << u"Медаль за доблесть"_s;
    QTest::newRow("8") << 8 << u"Эксперт по пистолетам"_s;
    QTest::newRow("9") << 9 << u"Эксперт по дробовикам"_s;
    QTest::newRow("10") << 10 << u"Эксперт по штурмовым винтовкам"_s;
    QTest::newRow("11") << 11 << u"Эксперт по снайперским винтовкам"_s;
    QTest::newRow("12") << 12 << u"Мастер Подъёма"_s;
    QTest::newRow("13") << 13 << u"Мастер Броска"_s;
    QTest::newRow("14") << 14 << u"Мастер Деформации"_s;
    QTest::newRow("15") << 15 << u"Мастер Сингулярности"_s;
    QTest::newRow("16") << 16 << u"Мастер Барьера"_s;
    QTest::newRow("17") << 17 << u"Мастер Стазиса"_s;
    QTest::newRow("18") << 18 << u"Специалист по Подавлению"_s;
    QTest::newRow("19") << 19 << u"Взлом ИИ"_s;
    QTest::newRow("20") << 20 << u"Специалист по Перегрузке"_s;
    QTest::newRow("21") << 21 << u"Специалист по Саботажу"_s;
    QTest::newRow("22") << 22 << u"Специалист по Первой помощи"_s;
    QTest::newRow("23") << 23 << u"Специалист по Нейрошоку"_s;
    QTest::newRow("24") << 24 << u" "_s;
    QTest::newRow("25") << 25 << u"Учёный"_s;
    QTest::newRow("26") << 26 << u"Перфекционист"_s;
    QTest::newRow("27") << 27 << u"Тактик"_s;
    QTest::newRow("28") << 28 << u"Медаль исследователя"_s;
    QTest::newRow("29") << 29 << u"Богач"_s;
    QTest::newRow("30") << 30 << u"Пёс войны"_s;
    QTest::newRow("31") << 31 << u"Охотник на гетов"_s;
    QTest::newRow("32") << 32 << u"Союзник-солдат"_s;
    QTest::newRow("33") << 33 << u"Союзник-страж"_s;
    QTest::newRow("34") << 34 << u"Союзник-кроган"_s;
    QTest::newRow("35") << 35 << u"Союзник-турианец"_s;
    QTest::newRow("36") << 36 << u"Союзник-кварианец"_s;
    QTest::newRow("37") << 37 << u"Союзник-азари"_s;
    QTest::newRow("38") << 38 << u"Опытный игрок"_s;
    QTest::newRow("39") << 39 << u"Сверхопытный игрок"_s;
    QTest::newRow("40") << 40 << u"Отступник"_s;
    QTest::newRow("41") << 41 << u"Герой"_s;
    QTest::newRow("42") << 42 << u"Возлюбленный"_s;
    QTest::newRow("43") << 43 << u"Посвящение в СПЕКТРы"_s;
    QTest::newRow("44") << 44 << u"Харизматичный"_s;
    QTest::newRow("45") << 45 << u"Поиск и спасение"_s;
}

void TestCodePage1251::russianNames()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(GetString(QString::number(id) + u".Name"_s), name);
}

QTEST_GUILESS_MAIN(TestCodePage1251)
#include "TestCodePage1251.moc"
