/*
 * Checks that text taken from a zip archive comes out decoded, with each line ended by CR LF, and
 * that a missing member is reported with the archive's message. One test reads a named resource,
 * while the others build small archives in memory and pass the bytes in directly.
 */
#include "ZipResource/ZipResource.h"
#include "lang/ZippedText.h"
#include "support/ZipArchives.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestZippedText : public QObject
{
    Q_OBJECT

private slots:
    // The stored list has no line end after its last name; the text has one.
    void languageList()
    {
        QCOMPARE(GetZippedText(u"ZippedResource"_s, u"Languages.txt"_s), u"English\r\nRussian\r\n"_s);
    }

    void textIsDecodedAndRejoined_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");

        QTest::newRow("no end after last") << QByteArray("a\r\nb") << u"a\r\nb\r\n"_s;
        QTest::newRow("lone cr and lf") << QByteArray("a\rb\nc\r\n") << u"a\r\nb\r\nc\r\n"_s;
        // CR LF counts as one end and the lone LF after it as another, which leaves an empty
        // second line before x.
        QTest::newRow("blank lines kept") << QByteArray("\r\n\nx") << u"\r\n\r\nx\r\n"_s;
        // The length 8 is needed because a plain char pointer would be read only up to the NUL,
        // and the part after it would never reach the archive.
        QTest::newRow("nul ends the text") << QByteArray("a\r\nb\0c\r\n", 8) << u"a\r\nb\r\n"_s;
        QTest::newRow("code page 1251") << QByteArray("\xd4\xe0\xe9\xeb \xb8\xa8") << u"Файл ёЁ\r\n"_s;
    }

    void textIsDecodedAndRejoined()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
            const QByteArray archive = ZipArchives::makeArchive({{"Member.txt", content}}, method);
            QCOMPARE(ZippedText::fromArchive(archive, u"ZippedResource"_s, u"Member.txt"_s), text);
        }
    }

    // A missing member fails with the archive's own message, untouched by the decoding.
    void missingMemberPassesThrough()
    {
        const QByteArray archive = ZipArchives::makeArchive({{"English.ini", "miFile=&File\r\n"}});
        QString message;
        try {
            ZippedText::fromArchive(archive, u"ZippedResource"_s, u"German.ini"_s);
        } catch (const ZipResourceError& error) {
            // If nothing is thrown, the message stays empty and the prefix check fails.
            message = error.text();
        }
        QVERIFY2(message.startsWith(u"\r\rFile \"German.ini\" not found in \"ZippedResource\".\r\r ("_s),
                 qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestZippedText)
#include "TestZippedText.moc"
