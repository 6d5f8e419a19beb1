#include "lang/ZippedText.h"
#include "support/ZipArchives.h"
#include "support/ZipResults.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestZippedText : public QObject
{
    Q_OBJECT

private slots:
    // The stored list has no line end after its last name; the text has one.
    void languageList()
    {
        QFile list(QStringLiteral(ORVANE_RESOURCES_DIR) + u"/Languages.txt"_s);
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray stored = list.readAll();
        QVERIFY(!stored.endsWith('\n'));
        QCOMPARE(ZipResults::valueOf(GetZippedText(u"ZippedResource"_s, u"Languages.txt"_s)),
                 QString::fromLatin1(stored + "\r\n"));
    }

    void textIsDecodedAndRejoined_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");

        QTest::newRow("no end after last") << QByteArray("a\r\nb") << u"a\r\nb\r\n"_s;
        QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc\r\n") << u"a\r\nb\r\nc\r\n"_s;
        QTest::newRow("blank lines kept") << QByteArray("\r\n\nx") << u"\r\n\r\nx\r\n"_s;
        QTest::newRow("nul ends the text") << QByteArray("a\r\nb\0c\r\n", 8) << u"a\r\nb\r\n"_s;
        QTest::newRow("code page 1251") << QByteArray("\xd4\xe0\xe9\xeb \xb8\xa8") << u"Файл ёЁ\r\n"_s;
        // A file that starts with UTF-8's byte-order mark is UTF-8, the mark no part of its text.
        QTest::newRow("utf-8 after its mark")
            << QByteArray("\xef\xbb\xbfmiFile=&Datei\r\nName=Gr\xc3\xb6\xc3\x9f\x65 \xc5\x82\xc3\xa9")
            << u"miFile=&Datei\r\nName=Größe łé\r\n"_s;
        QTest::newRow("utf-8, lone cr and lf") << QByteArray("\xef\xbb\xbf\xc3\xa4\r\xc3\x9f\n") << u"ä\r\nß\r\n"_s;
        QTest::newRow("utf-8, nul ends the text") << QByteArray("\xef\xbb\xbf\xc3\xa4\0x", 7) << u"ä\r\n"_s;
        QTest::newRow("the mark alone") << QByteArray("\xef\xbb\xbf") << QString();
        QTest::newRow("utf-8 gone wrong") << QByteArray("\xef\xbb\xbf\xc3(\xff") << u"\ufffd(\ufffd\r\n"_s;
        QTest::newRow("a mark cut short is 1251") << QByteArray("\xef\xbb\xbe") << u"п»ѕ\r\n"_s;
        QTest::newRow("a mark not at the start is 1251") << QByteArray("a\xef\xbb\xbf") << u"aп»ї\r\n"_s;
    }

    void textIsDecodedAndRejoined()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
            const QByteArray archive = ZipArchives::makeArchive({{"Member.txt", content}}, method);
            QCOMPARE(ZipResults::valueOf(ZippedText::fromArchive(archive, u"ZippedResource"_s, u"Member.txt"_s)), text);
        }
    }

    // A missing member fails with the archive's own message, untouched by the decoding.
    void missingMemberPassesThrough()
    {
        const QByteArray archive = ZipArchives::makeArchive({{"English.ini", "miFile=&File\r\n"}});
        const QString message =
            ZipResults::errorOf(ZippedText::fromArchive(archive, u"ZippedResource"_s, u"German.ini"_s));
        QVERIFY2(message.startsWith(u"\r\rFile \"German.ini\" not found in \"ZippedResource\".\r\r ("_s),
                 qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestZippedText)
#include "TestZippedText.moc"
