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
    QTest::newRow("only the program's own path") << QStringList{u"/DEBUG"_s} << false;
    QTest::newRow("nothing") << QStringList{program} << false;
}

void TestEditorArguments::debugSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, present);
    QCOMPARE(EditorArguments::IsParamPresent(u"/DEBUG"_s, arguments), present);
}

void TestEditorArguments::profileArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("profile");

    const QString program = u"orvane-profile-editor"_s;
    QTest::newRow("none") << QStringList{program, u"/debug"_s} << QString();
    QTest::newRow("after the switch") << QStringList{program, u"/debug"_s, u"/home/p/x.MassEffectProfile"_s}
                                      << u"/home/p/x.MassEffectProfile"_s;
    QTest::newRow("first of two") << QStringList{program, u"a"_s, u"b"_s} << u"a"_s;
}

void TestEditorArguments::profileArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, profile);
    QCOMPARE(EditorArguments::profileArgument(u"/DEBUG"_s, arguments), profile);
}

void TestEditorArguments::title()
{
    QCOMPARE(EditorArguments::applicationTitle(false), u"Orvane Profile Editor"_s);
    QCOMPARE(EditorArguments::applicationTitle(true), u"Orvane Profile Editor(Debug mode)"_s);
}

QTEST_GUILESS_MAIN(TestEditorArguments)
#include "TestEditorArguments.moc"
