/*
 * Puts the question of saving without a backup to ConsoleMessages and checks both the answer and
 * the words written, with in-memory buffers for the error stream and the terminal. A row of
 * backupQuestion_data() gives the language, whether --force is set, whether there is a terminal
 * and what is typed, followed by the expected answer and whether the question appears.
 * backupQuestion() loads the language first, since the texts it looks up with GetString() depend
 * on it.
 */
#include "cli/ConsoleMessages.h"
#include "lang/LangStrings.h"
#include "lang/LanguagePack.h"
#include "support/EnglishWords.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestConsoleMessages : public QObject
{
    Q_OBJECT

private slots:
    // Whether to save without a backup: --force says yes, a terminal is asked in the language's
    // words, no terminal is no.
    void backupQuestion_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("asked");

        const QString english = u"English"_s;
        const QString russian = u"Russian"_s;
        // Nothing is typed and `terminal` is false here, so the yes comes from --force alone, and
        // the question must not be printed.
        QTest::newRow("--force") << english << true << false << QString() << true << false;
        QTest::newRow("no terminal") << english << false << false << QString() << false << false;
        QTest::newRow("terminal, y") << english << false << true << u"y\n"_s << true << true;
        // The leading space, the capital and the "\r\n" must not matter: " Yes\r\n" counts as
        // "yes".
        QTest::newRow("terminal, Yes") << english << false << true << u" Yes\r\n"_s << true << true;
        QTest::newRow("terminal, Enter") << english << false << true << u"\n"_s << false << true;
        // With nothing to read the question is still printed, and the end of input counts as no.
        QTest::newRow("terminal, end of input") << english << false << true << QString() << false << true;
        QTest::newRow("terminal, anything else") << english << false << true << u"ok\n"_s << false << true;
        QTest::newRow("English, the Russian yes") << english << false << true << u"да\n"_s << false << true;
        QTest::newRow("Russian, --force") << russian << true << false << QString() << true << false;
        QTest::newRow("Russian, no terminal") << russian << false << false << QString() << false << false;
        QTest::newRow("Russian, д") << russian << false << true << u"д\n"_s << true << true;
        QTest::newRow("Russian, ДА") << russian << false << true << u" ДА\r\n"_s << true << true;
        QTest::newRow("Russian, Да") << russian << false << true << u"Да\n"_s << true << true;
        // The Latin answers hold in Russian too, while the Russian ones do not hold in English.
        QTest::newRow("Russian, Latin y") << russian << false << true << u"Y\n"_s << true << true;
        QTest::newRow("Russian, Latin yes") << russian << false << true << u"yes\n"_s << true << true;
        QTest::newRow("Russian, нет") << russian << false << true << u"нет\n"_s << false << true;
        QTest::newRow("Russian, Enter") << russian << false << true << u"\n"_s << false << true;
        // "дада" begins with a yes but is not one: the whole answer has to match.
        QTest::newRow("Russian, more than yes") << russian << false << true << u"дада\n"_s << false << true;
    }

    void backupQuestion()
    {
        QFETCH(QString, language);
        QFETCH(bool, force);
        QFETCH(bool, terminal);
        QFETCH(QString, typed);
        QFETCH(bool, goOn);
        QFETCH(bool, asked);
        LanguagePack::loadLanguage(language);

        QByteArray errBytes;
        QBuffer err(&errBytes);
        QVERIFY(err.open(QIODevice::WriteOnly));
        QByteArray typedBytes = typed.toUtf8();
        QBuffer input(&typedBytes);
        QVERIFY(input.open(QIODevice::ReadOnly));
        // A null input device is how ConsoleMessages learns that there is no terminal; an empty
        // buffer means a terminal at its end of input.
        ConsoleMessages messages(err, force, terminal ? &input : nullptr);

        const QString question = GetString(u"CANT_BACKUP");
        QCOMPARE(messages.askOkCancel(GetString(u"Warning"), question), goOn);
        QCOMPARE(messages.wentOnWithoutBackup(), goOn);
        const QString told = QString::fromUtf8(errBytes);
        QCOMPARE(told.contains(question + u' ' + GetString(u"TOOL_YES_NO")), asked);
        if (!goOn)
            QVERIFY2(told.contains(GetString(terminal ? u"TOOL_CANCELLED" : u"TOOL_NO_TERMINAL")), qPrintable(told));
        // A run that could not ask has to name the option that lets the save go on.
        if (!terminal && !force)
            QVERIFY(told.contains(u"--force"_s));
        if (language == u"English"_s) {
            QCOMPARE(told.contains(u"Continue? [y/N]"_s), asked);
            if (!goOn)
                QVERIFY2(told.contains(u"nothing written"_s) || told.contains(u"nothing was written"_s),
                         qPrintable(told));
        } else {
            QVERIFY2(told.contains(u"[д/Н]"_s) == asked, qPrintable(told));
            const QStringList words = EnglishWords().foundIn(told, {u"orvane-profile"_s});
            QVERIFY2(words.isEmpty(), qPrintable(words.join(u", "_s)));
        }
    }
};

QTEST_GUILESS_MAIN(TestConsoleMessages)
#include "TestConsoleMessages.moc"
