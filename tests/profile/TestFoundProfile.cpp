/*
 * Checks how FoundProfile::at sorts a profile's path into a kind of place, and what label it gives
 * that place. Each row of placeOfPath_data puts a different folder before the same relative path,
 * and placeOfPath runs once for each row. The table is written with forward slashes; the test
 * converts the path to native separators before the call and the label back after it, so the same
 * rows hold on Windows. English is loaded once beforehand because the expected labels are English
 * text.
 */
#include "lang/LanguagePack.h"
#include "profile/FoundProfile.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Save = u"BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s;

} // namespace

class TestFoundProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguagePack::loadLanguage(QStringLiteral("English")); }
    void placeOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("label");
        using Place = FoundProfile::Place;

        QTest::newRow("documents") << u"/home/deck/Documents/"_s + Save << int(Place::Documents) << u"Documents"_s;
        QTest::newRow("Windows documents")
            << u"C:/Users/Deck/Documents/"_s + Save << int(Place::Documents) << u"Documents"_s;
        // The label names the library as what stands before steamapps, and the prefix by the
        // number after compatdata.
        QTest::newRow("native Steam")
            << u"/home/deck/.local/share/Steam/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/Documents/"_s +
                   Save
            << int(Place::SteamPrefix) << u"Steam library /home/deck/.local/share/Steam, Proton prefix 17460"_s;
        QTest::newRow("SD card library, My Documents")
            << u"/run/media/mmcblk0p1/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/My Documents/"_s + Save
            << int(Place::SteamPrefix) << u"Steam library /run/media/mmcblk0p1, Proton prefix 17460"_s;
        QTest::newRow("another game's Proton prefix is a Wine prefix")
            << u"/s/steamapps/compatdata/99/pfx/drive_c/users/steamuser/Documents/"_s + Save << int(Place::WinePrefix)
            << u"Wine prefix /s/steamapps/compatdata/99/pfx"_s;
        QTest::newRow("default Wine prefix") << u"/home/deck/.wine/drive_c/users/deck/Documents/"_s + Save
                                             << int(Place::WinePrefix) << u"Wine prefix /home/deck/.wine"_s;
        // With two drive_c folders in the path the last one decides: the prefix is me1, not /g.
        QTest::newRow("prefix inside a prefix") << u"/g/drive_c/users/x/me1/drive_c/users/deck/Documents/"_s + Save
                                                << int(Place::WinePrefix) << u"Wine prefix /g/drive_c/users/x/me1"_s;
    }

    void placeOfPath()
    {
        QFETCH(QString, path);
        QFETCH(int, place);
        QFETCH(QString, label);
        const FoundProfile found = FoundProfile::at(QDir::toNativeSeparators(path));
        QCOMPARE(found.path, QDir::toNativeSeparators(path));
        QCOMPARE(int(found.place), place);
        QCOMPARE(QDir::fromNativeSeparators(found.label()), label);
    }
};

QTEST_GUILESS_MAIN(TestFoundProfile)
#include "TestFoundProfile.moc"
