/*
 * Checks the line of text that describes where a found profile lies. Each row gives a place, the
 * folder that goes with it and the expected label; the test builds a FoundProfile from them and
 * compares its label(). The English pack is loaded before the first row, as the expected texts are
 * English.
 */
#include "discovery/FoundProfile.h"
#include "lang/LanguagePack.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestFoundProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguagePack::loadLanguage(QStringLiteral("English")); }
    void label_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("label");
        using Place = FoundProfile::Place;

        QTest::newRow("documents") << int(Place::Documents) << QString() << u"Documents"_s;
        QTest::newRow("native Steam") << int(Place::SteamPrefix) << u"/home/deck/.local/share/Steam"_s
                                      << u"Steam library /home/deck/.local/share/Steam, Proton prefix 17460"_s;
        QTest::newRow("SD card library") << int(Place::SteamPrefix) << u"/run/media/mmcblk0p1"_s
                                         << u"Steam library /run/media/mmcblk0p1, Proton prefix 17460"_s;
        QTest::newRow("default Wine prefix")
            << int(Place::WinePrefix) << u"/home/deck/.wine"_s << u"Wine prefix /home/deck/.wine"_s;
        QTest::newRow("prefix inside a prefix")
            << int(Place::WinePrefix) << u"/g/drive_c/users/x/me1"_s << u"Wine prefix /g/drive_c/users/x/me1"_s;
    }

    void label()
    {
        QFETCH(int, place);
        QFETCH(QString, where);
        QFETCH(QString, label);
        // Rows are written with forward slashes. The folder is turned to the platform's separators
        // going in and the label turned back coming out, so the same rows serve Windows too.
        const FoundProfile found{u"Profile.MassEffectProfile"_s, FoundProfile::Place(place),
                                 QDir::toNativeSeparators(where)};
        QCOMPARE(QDir::fromNativeSeparators(found.label()), label);
    }
};

QTEST_GUILESS_MAIN(TestFoundProfile)
#include "TestFoundProfile.moc"
