#include "cli/ConsoleMessages.h"
#include "lang/LanguagePack.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestConsoleMessages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguagePack::loadLanguage(QStringLiteral("English")); }
    // Whether to save without a backup: --force says yes, a terminal is asked, no terminal is no.
    void backupQuestion_data()
    {
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("asked");

        QTest::newRow("--force") << true << false << QByteArray() << true << false;
        QTest::newRow("no terminal") << false << false << QByteArray() << false << false;
        QTest::newRow("terminal, y") << false << true << QByteArray("y\n") << true << true;
        QTest::newRow("terminal, Yes") << false << true << QByteArray(" Yes\r\n") << true << true;
        QTest::newRow("terminal, Enter") << false << true << QByteArray("\n") << false << true;
        QTest::newRow("terminal, end of input") << false << true << QByteArray() << false << true;
        QTest::newRow("terminal, anything else") << false << true << QByteArray("ok\n") << false << true;
    }

    void backupQuestion()
    {
        QFETCH(bool, force);
        QFETCH(bool, terminal);
        QFETCH(QByteArray, typed);
        QFETCH(bool, goOn);
        QFETCH(bool, asked);

        QByteArray errBytes;
        QBuffer err(&errBytes);
        QVERIFY(err.open(QIODevice::WriteOnly));
        QBuffer input(&typed);
        QVERIFY(input.open(QIODevice::ReadOnly));
        ConsoleMessages messages(err, force, terminal ? &input : nullptr);

        QCOMPARE(messages.askOkCancel(u"Warning"_s, u"Can't backup selected profile. Continue?"_s), goOn);
        QCOMPARE(messages.wentOnWithoutBackup(), goOn);
        QCOMPARE(errBytes.contains("Continue? [y/N]"), asked);
        if (!goOn)
            QVERIFY2(errBytes.contains("nothing written") || errBytes.contains("nothing was written"),
                     errBytes.constData());
        if (!terminal && !force)
            QVERIFY(errBytes.contains("--force"));
    }
};

QTEST_GUILESS_MAIN(TestConsoleMessages)
#include "TestConsoleMessages.moc"
