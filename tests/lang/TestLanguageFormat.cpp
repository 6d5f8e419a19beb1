/*
 * Checks the texts that depend on a language's grammar and style: counted phrases, dates and plain
 * numbers. Each case loads its language first, because the output of LanguageFormat follows the
 * language loaded last.
 */
#include "lang/LanguageFormat.h"
#include "lang/LanguagePack.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestLanguageFormat : public QObject
{
    Q_OBJECT

private slots:
    // The Russian counts cover three forms: 1, 21 and 1001 take the singular, 2, 4 and 22 the form
    // for few, and 0, 5, 11, 12, 14 and 111 the form for many. The last digit decides, except that
    // endings such as 11, 12 and 14 go to many, which is why 111 differs from 21.
    void counted_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("English 0") << u"English"_s << qint64(0) << u"0 unsaved changes"_s;
        QTest::newRow("English 1") << u"English"_s << qint64(1) << u"1 unsaved change"_s;
        QTest::newRow("English 2") << u"English"_s << qint64(2) << u"2 unsaved changes"_s;
        QTest::newRow("English 21") << u"English"_s << qint64(21) << u"21 unsaved changes"_s;
        QTest::newRow("Russian 0") << u"Russian"_s << qint64(0) << u"0 несохранённых изменений"_s;
        QTest::newRow("Russian 1") << u"Russian"_s << qint64(1) << u"1 несохранённое изменение"_s;
        QTest::newRow("Russian 2") << u"Russian"_s << qint64(2) << u"2 несохранённых изменения"_s;
        QTest::newRow("Russian 4") << u"Russian"_s << qint64(4) << u"4 несохранённых изменения"_s;
        QTest::newRow("Russian 5") << u"Russian"_s << qint64(5) << u"5 несохранённых изменений"_s;
        QTest::newRow("Russian 11") << u"Russian"_s << qint64(11) << u"11 несохранённых изменений"_s;
        QTest::newRow("Russian 12") << u"Russian"_s << qint64(12) << u"12 несохранённых изменений"_s;
        QTest::newRow("Russian 14") << u"Russian"_s << qint64(14) << u"14 несохранённых изменений"_s;
        QTest::newRow("Russian 21") << u"Russian"_s << qint64(21) << u"21 несохранённое изменение"_s;
        QTest::newRow("Russian 22") << u"Russian"_s << qint64(22) << u"22 несохранённых изменения"_s;
        QTest::newRow("Russian 111") << u"Russian"_s << qint64(111) << u"111 несохранённых изменений"_s;
        QTest::newRow("Russian 1001") << u"Russian"_s << qint64(1001) << u"1001 несохранённое изменение"_s;
    }

    void counted()
    {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QFETCH(QString, text);
        LanguagePack::loadLanguage(language);
        // UNSAVED is only the stem; the count picks the entry, as 21 picks the singular in
        // Russian.
        QCOMPARE(LanguageFormat::counted(u"UNSAVED", count), text);
    }

    // A count's form leaves the text's further placeholders to fill.
    void countedWithMore()
    {
        LanguagePack::loadLanguage(u"Russian"_s);
        // 3 takes the form for few. Both arguments go into a single arg call, so a percent sign in
        // the first is not taken for a placeholder.
        QCOMPARE(LanguageFormat::counted(u"SAVED_CHANGES", 3).arg(u"p"_s, u"p.backup"_s),
                 u"Сохранено 3 изменения в p; резервная копия p.backup"_s);
    }

    void dateTime_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << u"English"_s << u"24 December 2026 21:08"_s;
        QTest::newRow("Russian") << u"Russian"_s << u"24 декабря 2026 21:08"_s;
    }

    // The smallest int is written below as a subtraction, since 2147483648 alone does not fit an
    // int.
    void dateTime()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        LanguagePack::loadLanguage(language);
        QCOMPARE(LanguageFormat::dateTime(QDateTime(QDate(2026, 12, 24), QTime(21, 8))), text);
        // Numbers keep their sign and no group separator, so that a counter reads as it is typed.
        QCOMPARE(LanguageFormat::number(-2147483647 - 1), u"-2147483648"_s);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFormat)
#include "TestLanguageFormat.moc"
