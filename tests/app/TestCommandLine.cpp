/*
 * Checks how the command line is read: whether the debug switch is present, which argument names
 * the profile, which arguments are passed over, and how the window title shows debug mode. The
 * argument lists are built by hand with the program's own path first, as Qt supplies them. The
 * _data slots hold the cases, and the slots they belong to make one call for each row and compare
 * the results.
 */
#include "app/CommandLine.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void debugSwitch_data();
    void debugSwitch();
    void profileArgument_data();
    void profileArgument();
    void title();
};

void TestCommandLine::debugSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("present");

    const QString program = u"/usr/bin/orvane-profile-editor"_s;
    QTest::newRow("upper case") << QStringList{program, u"/DEBUG"_s} << true;
    QTest::newRow("lower case") << QStringList{program, u"/debug"_s} << true;
    QTest::newRow("mixed case, after a path") << QStringList{program, u"a.MassEffectProfile"_s, u"/DeBuG"_s} << true;
    // This row and the next two show that the whole argument must match; letter case is the one
    // difference allowed.
    QTest::newRow("other prefix") << QStringList{program, u"-debug"_s} << false;
    QTest::newRow("longer") << QStringList{program, u"/debugx"_s} << false;
    QTest::newRow("trailing blank") << QStringList{program, u"/DEBUG "_s} << false;
    QTest::newRow("only the program's own path") << QStringList{u"/DEBUG"_s} << false;
    QTest::newRow("nothing") << QStringList{program} << false;
}

void TestCommandLine::debugSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, present);
    QCOMPARE(CommandLine::IsParamPresent(u"/DEBUG"_s, arguments), present);
}

void TestCommandLine::profileArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("ignored");

    const QString program = u"orvane-profile-editor"_s;
    // The switch itself is neither taken as the profile nor listed as ignored.
    QTest::newRow("none") << QStringList{program, u"/debug"_s} << QString() << QStringList{};
    QTest::newRow("after the switch") << QStringList{program, u"/debug"_s, u"/home/p/x.MassEffectProfile"_s}
                                      << u"/home/p/x.MassEffectProfile"_s << QStringList{};
    // The second path, "b", is dropped without being listed as ignored.
    QTest::newRow("first of two") << QStringList{program, u"a"_s, u"b"_s} << u"a"_s << QStringList{};
    // A mistyped switch names no file: the default profile opens as without it.
    QTest::newRow("mistyped switch") << QStringList{program, u"-DEBUG"_s} << QString() << QStringList{u"-DEBUG"_s};
    QTest::newRow("switch of another program") << QStringList{program, u"--help"_s, u"/DEBGU"_s, u"-x"_s} << QString()
                                               << QStringList{u"--help"_s, u"/DEBGU"_s, u"-x"_s};
    QTest::newRow("mistyped switch, then a profile") << QStringList{program, u"-d"_s, u"/p/x.MassEffectProfile"_s}
                                                     << u"/p/x.MassEffectProfile"_s << QStringList{u"-d"_s};
    // The digit keeps this from counting as a mistyped switch, so it is returned as a path.
    QTest::newRow("not letters only: a path") << QStringList{program, u"/Debug2"_s} << u"/Debug2"_s << QStringList{};
    QTest::newRow("a file whose name begins with -") << QStringList{program, u"@FILE"_s} << u"@FILE"_s << QStringList{};
    QTest::newRow("a missing path with a folder")
        << QStringList{program, u"/nowhere/x"_s} << u"/nowhere/x"_s << QStringList{};
}

void TestCommandLine::profileArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, profile);
    QFETCH(QStringList, ignored);
    // "@FILE" stands for an existing file named like a switch.
    QTemporaryDir dir;
    // The folder's name is known only at run time, so the row carries a placeholder, replaced in
    // both the input and the expected result.
    const QString file = dir.filePath(u"-profile"_s);
    // The temporary QFile closes at the end of this statement and leaves an empty file, which goes
    // away with `dir`.
    QFile(file).open(QIODevice::WriteOnly);
    arguments.replaceInStrings(u"@FILE"_s, file);
    profile.replace(u"@FILE"_s, file);

    QStringList passedOver;
    QCOMPARE(CommandLine::profileArgument(u"/DEBUG"_s, arguments, &passedOver), profile);
    QCOMPARE(passedOver, ignored);
}

void TestCommandLine::title()
{
    QCOMPARE(CommandLine::applicationTitle(false), u"Orvane Profile Editor"_s);
    // No blank stands between the name and the parenthesis.
    QCOMPARE(CommandLine::applicationTitle(true), u"Orvane Profile Editor(Debug mode)"_s);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
