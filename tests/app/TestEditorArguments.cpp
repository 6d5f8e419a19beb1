/*
 * Checks what the editor takes from its arguments: the debug switch, the profile to open, the
 * arguments passed over, the title, and the text printed for help or version requests. Rows come
 * from the _data slots, with the program's own path as the first argument, which must never count
 * as a switch or a request. The functions tested get their arguments as parameters, so no real
 * command line is involved.
 */
#include "app/EditorArguments.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestEditorArguments : public QObject
{
    Q_OBJECT

private slots:
    void debugSwitch_data();
    void debugSwitch();
    void profileArgument_data();
    void profileArgument();
    void title();
    void infoText_data();
    void infoText();
};

void TestEditorArguments::debugSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("present");

    const QString program = u"/usr/bin/orvane-profile-editor"_s;
    QTest::newRow("upper case") << QStringList{program, u"/DEBUG"_s} << true;
    QTest::newRow("lower case") << QStringList{program, u"/debug"_s} << true;
    QTest::newRow("mixed case, after a path") << QStringList{program, u"a.MassEffectProfile"_s, u"/DeBuG"_s} << true;
    QTest::newRow("other prefix") << QStringList{program, u"-debug"_s} << false;
    QTest::newRow("longer") << QStringList{program, u"/debugx"_s} << false;
    QTest::newRow("trailing blank") << QStringList{program, u"/DEBUG "_s} << false;
    // The first argument is skipped even when it is spelt exactly like the switch.
    QTest::newRow("only the program's own path") << QStringList{u"/DEBUG"_s} << false;
    QTest::newRow("nothing") << QStringList{program} << false;
}

void TestEditorArguments::debugSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, present);
    QCOMPARE(EditorArguments::IsParamPresent(u"/DEBUG"_s, arguments), present);
}

// `ignored` lists the arguments expected to be passed over, in the order given, so a row fixes
// both what is chosen and what is reported.
void TestEditorArguments::profileArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("ignored");

    const QString program = u"orvane-profile-editor"_s;
    QTest::newRow("none") << QStringList{program, u"/debug"_s} << QString() << QStringList{};
    QTest::newRow("after the switch") << QStringList{program, u"/debug"_s, u"/home/p/x.MassEffectProfile"_s}
                                      << u"/home/p/x.MassEffectProfile"_s << QStringList{};
    QTest::newRow("first of two") << QStringList{program, u"a"_s, u"b"_s} << u"a"_s << QStringList{};
    // A mistyped switch names no file: the default profile opens as without it.
    QTest::newRow("mistyped switch") << QStringList{program, u"-DEBUG"_s} << QString() << QStringList{u"-DEBUG"_s};
    // Without a path among the arguments, the profile stays empty and all three are reported.
    QTest::newRow("switches of other programs") << QStringList{program, u"--debug"_s, u"/DEBGU"_s, u"-x"_s} << QString()
                                                << QStringList{u"--debug"_s, u"/DEBGU"_s, u"-x"_s};
    // A passed-over argument does not end the search: "-d" is reported and the path after it is
    // still found.
    QTest::newRow("mistyped switch, then a profile") << QStringList{program, u"-d"_s, u"/p/x.MassEffectProfile"_s}
                                                     << u"/p/x.MassEffectProfile"_s << QStringList{u"-d"_s};
    QTest::newRow("not letters only: a path") << QStringList{program, u"/Debug2"_s} << u"/Debug2"_s << QStringList{};
    QTest::newRow("a file whose name begins with -") << QStringList{program, u"@FILE"_s} << u"@FILE"_s << QStringList{};
    // The path is returned although nothing here creates such a file, so a missing file does not
    // turn it into a switch.
    QTest::newRow("a missing path with a folder")
        << QStringList{program, u"/nowhere/x"_s} << u"/nowhere/x"_s << QStringList{};
}

void TestEditorArguments::profileArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, profile);
    QFETCH(QStringList, ignored);
    // "@FILE" stands for an existing file named like a switch.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"-profile"_s);
    QFile(file).open(QIODevice::WriteOnly);
    // The placeholder is replaced inside the strings, and rows without it stay as they are. The
    // same is done to the expected profile, so both sides name the same file.
    arguments.replaceInStrings(u"@FILE"_s, file);
    profile.replace(u"@FILE"_s, file);

    // Filled through the pointer handed to the call, so it is compared only afterwards.
    QStringList passedOver;
    QCOMPARE(EditorArguments::profileArgument(u"/DEBUG"_s, arguments, &passedOver), profile);
    QCOMPARE(passedOver, ignored);
}

void TestEditorArguments::title()
{
    QCOMPARE(EditorArguments::applicationTitle(false), u"Orvane Profile Editor"_s);
    QCOMPARE(EditorArguments::applicationTitle(true), u"Orvane Profile Editor(Debug mode)"_s);
}

// `start` is the beginning of the expected text, which spares the rows the full usage text. An
// empty `start` means that no text at all is expected.
void TestEditorArguments::infoText_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("start");

    QTest::newRow("none") << QStringList{u"editor"_s} << QString();
    QTest::newRow("profile") << QStringList{u"editor"_s, u"Profile.MassEffectProfile"_s} << QString();
    QTest::newRow("help") << QStringList{u"editor"_s, u"--help"_s} << u"Usage: orvane-profile-editor "_s;
    // The request is found behind another switch, so it need not come first.
    QTest::newRow("help after debug") << QStringList{u"editor"_s, u"/debug"_s, u"--help"_s}
                                      << u"Usage: orvane-profile-editor "_s;
    // Help is chosen although the version request comes earlier, so position does not decide
    // between them.
    QTest::newRow("help wins") << QStringList{u"editor"_s, u"--version"_s, u"--help"_s} << u"Usage: "_s;
    // The number is the one infoText() is given in the test below, so the row does not depend on
    // the program's real version.
    QTest::newRow("version") << QStringList{u"editor"_s, u"--version"_s} << u"orvane-profile-editor 9.8\n"_s;
    // The program's own path is no request, nor is an option only spelt alike.
    QTest::newRow("program path") << QStringList{u"--help"_s} << QString();
    // Unlike the debug switch, these options are matched with their letter case.
    QTest::newRow("other case") << QStringList{u"editor"_s, u"--HELP"_s} << QString();
}

void TestEditorArguments::infoText()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);
    const QString text = EditorArguments::infoText(arguments, u"9.8"_s);
    // The empty case needs its own check, since any text starts with an empty string and the
    // prefix test would pass whatever came back.
    if (start.isEmpty())
        QVERIFY(text.isEmpty());
    else
        QVERIFY2(text.startsWith(start), qPrintable(text));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestEditorArguments)
#include "TestEditorArguments.moc"
