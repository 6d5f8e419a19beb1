#include "lang/LangStrings.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestLangStrings : public QObject
{
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void looksUp_data();
    void looksUp();
    void emptyTableFramesEveryKey();
    void oneEntryReadsAsTheTable();
};

void TestLangStrings::splitsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("crlf") << u"a\r\nb\r\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("no end after last") << u"a\r\nb"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("lone cr and lf") << u"a\rb\nc"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    // LF ends the first line and the CR after it ends an empty second one; only CR followed by LF
    // counts as one end.
    QTest::newRow("lf cr is two ends") << u"a\n\rb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("blank lines kept") << u"\r\n\r\nx"_s << QStringList{QString(), QString(), u"x"_s};
    // The literal keeps its NUL, so the text really holds c and d, and the split has to drop them.
    QTest::newRow("nul ends the text") << QString(u"a\r\nb\0c\r\nd"_s) << QStringList{u"a"_s, u"b"_s};
}

void TestLangStrings::splitsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(LangStrings::splitLines(text), lines);
}

void TestLangStrings::looksUp_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("case ignored") << u"WARNING"_s << u"Warning"_s;
    QTest::newRow("tooltip spellings") << u"8.ToolTip"_s << u"UNLOCKS a bonus"_s;
    QTest::newRow("single space verbatim") << u"24.Name"_s << u" "_s;
    QTest::newRow("empty value") << u"Empty"_s << QString();
    QTest::newRow("value with equals") << u"Formula"_s << u"a=b=c"_s;
    QTest::newRow("first match wins") << u"Dup"_s << u"first"_s;
    QTest::newRow("comment is no entry") << u"// Menu:"_s << u"#// Menu:#"_s;
    QTest::newRow("spaces belong to the key") << u"Name"_s << u"#Name#"_s;
    QTest::newRow("key with space") << u" Name"_s << u"spaced"_s;
    QTest::newRow("missing key") << u"46.Name"_s << u"#46.Name#"_s;
    QTest::newRow("cyrillic case") << u"ключ"_s << u"значение"_s;
}

void TestLangStrings::looksUp()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString text = u"// Menu:\r\nWarning=Warning\r\n8.Tooltip=UNLOCKS a bonus\r\n24.Name= \r\nEmpty=\r\n"
                         u"Formula=a=b=c\r\nDup=first\r\nDUP=second\r\n Name=spaced\r\nКЛЮЧ=значение"_s;
    LangStrings strings;
    strings.setText(text);
    QCOMPARE(strings.getString(key), value);
    const std::optional<QStringView> one = LangStrings::valueIn(text, key);
    QCOMPARE(one ? one->toString() : u"#"_s + key + u"#"_s, value);
}

void TestLangStrings::emptyTableFramesEveryKey()
{
    LangStrings::instance().clear();
    QCOMPARE(GetString(u"CANT_READ_FILE"), u"#CANT_READ_FILE#"_s);
    QCOMPARE(GetString(u"0.Name"), u"#0.Name#"_s);
}

// Reading one entry from a text finds what the whole table finds, over texts and keys made of
// the letters and marks the format gives a meaning.
void TestLangStrings::oneEntryReadsAsTheTable()
{
    const QList<QStringView> pieces{u"a",
                                    u"A",
                                    u"b",
                                    u"\u0451",
                                    u"\u0401",
                                    u"\u212A",
                                    u"k",
                                    u"=",
                                    u" ",
                                    u"\r",
                                    u"\n",
                                    u"\r\n",
                                    QStringView(u"\0", 1)};
    QRandomGenerator random(1);
    const auto made = [&](int most) {
        QString text;
        for (int i = random.bounded(most + 1); i > 0; --i)
            text += pieces[random.bounded(static_cast<int>(pieces.size()))];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString text = made(24);
        const QString key = made(3);
        LangStrings strings;
        strings.setText(text);
        const std::optional<QStringView> one = LangStrings::valueIn(text, key);
        QVERIFY2(one.has_value() == strings.contains(key),
                 (text.toUtf8().toPercentEncoding() + " " + key.toUtf8().toPercentEncoding()).constData());
        if (one)
            QCOMPARE(one->toString(), strings.getString(key));
    }
}

QTEST_GUILESS_MAIN(TestLangStrings)
#include "TestLangStrings.moc"
