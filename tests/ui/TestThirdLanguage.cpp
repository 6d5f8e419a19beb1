#include "UiHelpers.h"
#include "app/EditorArguments.h"
#include "cli/ProfileTool.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "ui/TOrvaneForm.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QtTest>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// The suite embeds a language pack of its own beside the program's: the program's languages and
// a German made from the fallback language's file, as a translator adds one. Makes it the pack in
// use. At namespace scope: the macros declare the functions of the resources where they are used.
void useThirdLanguagePack()
{
    Q_CLEANUP_RESOURCE(languages);
    Q_INIT_RESOURCE(third_language);
}

namespace {

const QString Folder = QStringLiteral(ORVANE_THIRD_LANGUAGE_DIR);
// German, made from the fallback language's file.
const QString Third = QStringLiteral(ORVANE_THIRD_LANGUAGE);

// The languages the suite's Languages.txt lists, read apart from the program.
QStringList listedLanguages()
{
    return LanguageFile::languagesIn(Folder);
}

QString fileText(const QString& language, const QString& key)
{
    return LanguageFile::textIn(Folder, language, key);
}

} // namespace

// A language is its file and its line in Languages.txt: with German added so, the window offers
// it and shows its texts, Qt's own words included, and the tool takes it for --language.
class TestThirdLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { m_home = std::make_unique<TempHome>(); }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void windowShowsEveryLanguage_data();
    void windowShowsEveryLanguage();
    void qtTextsFollowTheLanguage();
    void toolSpeaksEveryLanguage_data();
    void toolSpeaksEveryLanguage();

private:
    void open();
    template <typename T> T* child(const char* name) const { return namedChild<T>(*m_window, name); }

    std::unique_ptr<TempHome> m_home;
    std::unique_ptr<TOrvaneForm> m_window;
};

void TestThirdLanguage::initTestCase()
{
    useThirdLanguagePack();
    // What the cases rely on: German listed last, in UTF-8 behind its mark, with letters that
    // code page 1251 cannot hold.
    QCOMPARE(listedLanguages().last(), Third);
    QFile german(Folder + u'/' + Third + u".ini"_s);
    QVERIFY(german.open(QIODevice::ReadOnly));
    QVERIFY(german.read(3) == "\xEF\xBB\xBF");
    const QString name = fileText(Third, u"8.Name"_s);
    for (const QChar letter : {u'ä', u'ß', u'ł', u'é'})
        QVERIFY2(name.contains(letter), qPrintable(name));
}

void TestThirdLanguage::open()
{
    m_home->putProfile(ProfileBuilder::typical().build());
    m_window = std::make_unique<TOrvaneForm>(EditorArguments::applicationTitle(false), false);
    m_window->setGameCheck(GameCheck(nullptr));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestThirdLanguage::windowShowsEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : listedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

void TestThirdLanguage::windowShowsEveryLanguage()
{
    QFETCH(QString, language);
    open();
    auto* chooser = child<QComboBox>("cbLang");
    QStringList offered;
    for (int i = 0; i < chooser->count(); ++i)
        offered << chooser->itemText(i);
    QCOMPARE(offered, listedLanguages());

    chooser->setCurrentText(language);
    QCOMPARE(chooser->currentText(), language);
    auto* list = child<QListView>("clbList");
    QCOMPARE(list->model()->index(8, 0).data().toString(), fileText(language, u"8.Name"_s));
    QCOMPARE(list->model()->index(0, 0).data().toString(), fileText(language, u"0.Name"_s));
    QCOMPARE(child<QMenu>("miFile")->title(), fileText(language, u"miFile"_s));
    QVERIFY2(child<QLabel>("lName")->text().startsWith(fileText(language, u"Name"_s)),
             qPrintable(child<QLabel>("lName")->text()));
    list->setCurrentIndex(list->model()->index(8, 0));
    QCOMPARE(child<QLineEdit>("DBEdit1")->text(), fileText(language, u"8.Name"_s));
}

void TestThirdLanguage::qtTextsFollowTheLanguage()
{
    open();
    auto* chooser = child<QComboBox>("cbLang");
    chooser->setCurrentText(Third);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Abbrechen"_s);
    chooser->setCurrentIndex(0);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
}

void TestThirdLanguage::toolSpeaksEveryLanguage_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("language");
    for (const QString& language : listedLanguages()) {
        QTest::newRow(qPrintable(language)) << language << language;
        QTest::addRow("%s in lower case", qPrintable(language)) << language.toLower() << language;
    }
}

// The tool in process, on the suite's pack: its --language takes every listed language without
// the word that it falls back, and its output is in that language.
void TestThirdLanguage::toolSpeaksEveryLanguage()
{
    QFETCH(QString, requested);
    QFETCH(QString, language);
    const QString path = m_home->putProfile(ProfileBuilder::typical().build());
    const auto run = [&](const QStringList& command) {
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        const int status = ProfileTool(out, err).run(
            QStringList{u"orvane-profile"_s, u"--language"_s, requested, u"--profile"_s, path} + command);
        return std::make_tuple(status, out.data(), err.data());
    };

    const auto [status, json, jsonErrors] = run({u"show"_s, u"--json"_s});
    QCOMPARE(status, int(ProfileTool::Done));
    QCOMPARE(jsonErrors, QByteArray());
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QCOMPARE(root.value(u"language"_s).toString(), language);
    const QJsonArray achievements = root.value(u"achievements"_s).toArray();
    QCOMPARE(achievements.at(8).toObject().value(u"name"_s).toString(), fileText(language, u"8.Name"_s));
    QCOMPARE(achievements.at(8).toObject().value(u"description"_s).toString(), fileText(language, u"8.Description"_s));

    const auto [shown, text, textErrors] = run({u"show"_s});
    QCOMPARE(shown, int(ProfileTool::Done));
    QCOMPARE(textErrors, QByteArray());
    const QString printed = QString::fromUtf8(text);
    QVERIFY2(printed.startsWith(fileText(language, u"TOOL_PROFILE"_s).arg(QDir::toNativeSeparators(path))),
             qPrintable(printed.left(200)));
    QVERIFY2(printed.contains(fileText(language, u"8.Name"_s)), qPrintable(printed));
}

QTEST_MAIN(TestThirdLanguage)
#include "TestThirdLanguage.moc"
