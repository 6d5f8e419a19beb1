#include "discovery/ProfileLocations.h"
#include "discovery/SteamLibraryFolders.h"
#include "lang/LanguagePack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;
using ProfileLocations::Environment;

namespace {

// Relative, so that it can be appended to any documents folder, whether of the home, a Proton
// prefix or a Wine prefix.
const QString Save = u"BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s;
// Without a leading slash: QDir::filePath() returns an absolute path unchanged, which would lead
// out of the temporary root.
const QString Home = u"home/deck"_s;
const QString NativeSteam = u"~/.local/share/Steam"_s;
const QString FlatpakSteam = u"~/.var/app/com.valvesoftware.Steam/data/Steam"_s;
const QString SdCard = u"run/media/mmcblk0p1"_s;

// Where a Steam library keeps the game's profile: proton(SdCard) gives
// run/media/mmcblk0p1/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/Documents/ followed
// by Save. The result is still relative or starts with "~", so it has to go through
// FakeHome::path() before it names a file.
QString proton(const QString& library, const QString& documents = u"Documents"_s)
{
    return library + u"/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/"_s + documents + u'/' + Save;
}

// A libraryfolders.vdf as Steam writes it: the root's own library, then one on an SD card.
const QByteArray TwoLibraries = R"("libraryfolders"
{
	"0"
	{
		"path"		"@ROOT@/home/deck/.local/share/Steam"
		"label"		""
		"contentid"		"3514681529016470584"
		"totalsize"		"0"
		"apps"
		{
			"17460"		"12718425766"
		}
	}
	"1"
	{
		"path"		"@ROOT@/run/media/mmcblk0p1"
		"label"		"SD card"
		"apps"
		{
		}
	}
}
)";

// A fake file system under a temporary root: "~" is the user's home, other paths are relative
// to the root.
class FakeHome
{
public:
    QString path(const QString& relative) const
    {
        // Only a "~" at the very start is replaced: "~/Documents" becomes
        // <root>/home/deck/Documents, while "run/media/mmcblk0p1" is just put below the root.
        QString result = relative;
        if (result.startsWith(u'~'))
            result.replace(0, 1, Home);
        return QDir(root()).filePath(result);
    }

    // Canonical, so that a symbolic link on the way to the system's temporary folder does not make
    // expected paths differ from resolved ones.
    QString root() const { return QFileInfo(m_dir.path()).canonicalFilePath(); }

    // Creates the missing folders above the file as well. "@ROOT@" in the content becomes the real
    // root, which is known only once the temporary folder exists; the replacement works on a copy
    // because `bytes` is const. Returns nothing, since QVERIFY leaves its function with a plain
    // return.
    void write(const QString& relative, const QByteArray& bytes = "profile") const
    {
        const QString file = path(relative);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(bytes).replace("@ROOT@", root().toUtf8()));
    }

    // Makes `relative` a link that leads to the folder `target`, the reverse of the argument order
    // of QFile::link(). The target is created first if need be; mkpath() also succeeds on a folder
    // that is already there, so the call may come before or after write().
    void link(const QString& relative, const QString& target) const
    {
        QVERIFY(QDir().mkpath(path(target)));
        QVERIFY(QDir().mkpath(QFileInfo(path(relative)).path()));
        QVERIFY(QFile::link(path(target), path(relative)));
    }

    // The values are fixed rather than taken from the machine, so the search sees nothing of the
    // real home. The user name has to stay "deck", because the Wine paths in the rows lie below
    // drive_c/users/deck.
    Environment environment(const QString& winePrefix = {}) const
    {
        Environment environment;
        environment.home = path(u"~"_s);
        environment.documents = path(u"~/Documents"_s);
        // An empty prefix must stay empty, meaning that $WINEPREFIX is not set: path() would turn
        // it into the root itself.
        environment.winePrefix = winePrefix.isEmpty() ? QString() : path(winePrefix);
        environment.userName = u"deck"_s;
        environment.platform = Environment::Platform::Linux;
        return environment;
    }

private:
    // A short root, so that 20,000 library paths fit in a libraryfolders.vdf of the largest size read.
    QTemporaryDir m_dir{QDir::tempPath() + u"/pl-XXXXXX"_s};
};

#ifndef Q_OS_WIN
// Sets the variables that Environment::current() reads for as long as it lives.
class HomeVariables
{
public:
    // The old values are saved in the initialiser list, before the body overwrites them. An empty
    // configHome unsets XDG_CONFIG_HOME, so that the machine's own setting cannot lead the search
    // away from the given home.
    HomeVariables(const QByteArray& home, const QByteArray& configHome)
        : m_home(qgetenv("HOME")), m_configHome(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home);
        set("XDG_CONFIG_HOME", configHome);
    }
    ~HomeVariables()
    {
        qputenv("HOME", m_home);
        set("XDG_CONFIG_HOME", m_configHome);
    }
    // A copy would put the old values back when it is destroyed, while the original is still in
    // use.
    HomeVariables(const HomeVariables&) = delete;
    HomeVariables& operator=(const HomeVariables&) = delete;

private:
    // Empty stands for "not set" here: qgetenv() returns an empty array for a missing variable
    // too, so a variable that was missing before is removed again rather than left defined as
    // empty.
    static void set(const char* name, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_home;
    QByteArray m_configHome;
};
#endif

// Keeps the order of the search, which the tests compare along with the paths.
QStringList pathsOf(const QList<FoundProfile>& found)
{
    QStringList paths;
    for (const FoundProfile& profile : found)
        paths.append(profile.path);
    return paths;
}

} // namespace

class TestProfileLocations : public QObject
{
    Q_OBJECT

private slots:
    // The places are named in English.
    void initTestCase() { LanguagePack::loadLanguage(QStringLiteral("English")); }
    void profilesInOrder_data()
    {
        // Written to the disk in this order, which several rows keep different from the expected
        // one, so that the order of creation cannot pass for the order of the search.
        QTest::addColumn<QStringList>("profiles");
        QTest::addColumn<QByteArray>("libraryFolders"); // of the native Steam root
        QTest::addColumn<bool>("steamLink");            // ~/.steam/steam leads to the native root
        QTest::addColumn<QString>("winePrefix");
        QTest::addColumn<bool>("linux");
        QTest::addColumn<QStringList>("expected");

        const QString documents = u"~/Documents/"_s + Save;
        const QString wine = u"~/.wine/drive_c/users/deck/Documents/"_s + Save;
        QTest::newRow("nothing at all") << QStringList{} << QByteArray() << false << QString() << true << QStringList{};
        QTest::newRow("documents folder")
            << QStringList{documents} << QByteArray() << false << QString() << true << QStringList{documents};
        // The link and the folder it leads to are one Steam root, listed once.
        QTest::newRow("native Steam through ~/.steam/steam") << QStringList{proton(NativeSteam)} << QByteArray() << true
                                                             << QString() << true << QStringList{proton(NativeSteam)};
        QTest::newRow("Flatpak Steam") << QStringList{proton(FlatpakSteam), documents} << QByteArray() << false
                                       << QString() << true << QStringList{documents, proton(FlatpakSteam)};
        // The SD card's library is known only through the list in the native root, and it comes
        // after that root.
        QTest::newRow("second library on an SD card")
            << QStringList{proton(SdCard), proton(NativeSteam)} << TwoLibraries << true << QString() << true
            << QStringList{proton(NativeSteam), proton(SdCard)};
        // The text is cut inside the label of the second library, after its path was complete.
        // Even so no path of the damaged list counts; the native profile is still found because
        // the Steam root is searched without the list.
        QTest::newRow("damaged libraryfolders.vdf")
            << QStringList{proton(SdCard), proton(NativeSteam)} << TwoLibraries.left(TwoLibraries.indexOf("SD card"))
            << false << QString() << true << QStringList{proton(NativeSteam)};
        QTest::newRow("My Documents only")
            << QStringList{proton(NativeSteam, u"My Documents"_s)} << QByteArray() << false << QString() << true
            << QStringList{proton(NativeSteam, u"My Documents"_s)};
        // Both folders of one prefix may hold a profile; both are listed, Documents first.
        QTest::newRow("Documents before My Documents")
            << QStringList{proton(NativeSteam, u"My Documents"_s), proton(NativeSteam)} << QByteArray() << false
            << QString() << true << QStringList{proton(NativeSteam), proton(NativeSteam, u"My Documents"_s)};
        QTest::newRow("default Wine prefix")
            << QStringList{wine} << QByteArray() << false << QString() << true << QStringList{wine};
        // $WINEPREFIX stands in for ~/.wine.
        QTest::newRow("WINEPREFIX") << QStringList{wine, u"games/me1/drive_c/users/deck/My Documents/"_s + Save}
                                    << QByteArray() << false << u"games/me1"_s << true
                                    << QStringList{u"games/me1/drive_c/users/deck/My Documents/"_s + Save};
        // The whole order, with the profiles created in exactly the reverse one: documents folder,
        // native Steam, the library its list names, Flatpak Steam, Wine prefix.
        QTest::newRow("every place") << QStringList{wine, proton(FlatpakSteam), proton(SdCard), proton(NativeSteam),
                                                    documents}
                                     << TwoLibraries << true << QString() << true
                                     << QStringList{documents, proton(NativeSteam), proton(SdCard),
                                                    proton(FlatpakSteam), wine};
        // Profiles exist in the Wine and Proton prefixes too, and must be left out on this
        // platform.
        QTest::newRow("not Linux: the documents folder alone")
            << QStringList{wine, proton(NativeSteam), documents} << QByteArray() << false << QString() << false
            << QStringList{documents};
    }

    void profilesInOrder()
    {
        QFETCH(QStringList, profiles);
        QFETCH(QByteArray, libraryFolders);
        QFETCH(bool, steamLink);
        QFETCH(QString, winePrefix);
        QFETCH(bool, linux);
        QFETCH(QStringList, expected);

        FakeHome fake;
        for (const QString& profile : profiles)
            fake.write(profile);
        if (!libraryFolders.isEmpty())
            fake.write(NativeSteam + u"/steamapps/libraryfolders.vdf"_s, libraryFolders);
        if (steamLink)
            fake.link(u"~/.steam/steam"_s, NativeSteam);
        Environment environment = fake.environment(winePrefix);
        if (!linux)
            environment.platform = Environment::Platform::Other;

        QStringList expectedPaths;
        for (const QString& relative : expected)
            expectedPaths.append(QDir::toNativeSeparators(fake.path(relative)));
        const ProfileLocations::Search search(environment);
        QCOMPARE(pathsOf(search.profiles()), expectedPaths);
        QCOMPARE(search.defaultProfile(), expectedPaths.value(0));

        // Every place is named: each save folder once, saying whether a profile lies there, and on
        // Linux each Steam installation and the Wine prefix, found or not.
        const QList<SearchedPlace> places = search.places();
        QStringList named;
        QStringList withProfile;
        QList<SearchedPlace::Kind> kinds;
        for (const SearchedPlace& place : places) {
            kinds.append(place.kind);
            if (place.kind != SearchedPlace::Kind::SaveFolder)
                continue;
            named.append(place.path);
            if (place.finding == SearchedPlace::Finding::Profile)
                withProfile.append(place.path + QDir::separator() + ProfileLocations::profileFileName());
        }
        QCOMPARE(named, search.saveFolders());
        for (const QString& path : expectedPaths)
            QVERIFY2(withProfile.contains(path), qPrintable(path));
        for (const QString& path : withProfile)
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QCOMPARE(kinds.count(SearchedPlace::Kind::Steam), linux ? 2 : 0);
        QCOMPARE(kinds.count(SearchedPlace::Kind::FlatpakSteam), linux ? 1 : 0);
        QCOMPARE(kinds.count(SearchedPlace::Kind::WinePrefix), linux ? 1 : 0);
    }

    // What a player reads of the places: the Steam Deck with Steam and no profile anywhere, and a
    // machine with every place, ~/.steam/steam leading to the native Steam.
    void placesNamed_data()
    {
        QTest::addColumn<bool>("everyPlace");
        QTest::addColumn<QStringList>("lines"); // "@ROOT@" for the fake root, indented by depth

        const QString home = u"@ROOT@/home/deck"_s;
        const QString save = u"/BioWare/Mass Effect/Save"_s;
        const QString deckUser =
            home + u"/.local/share/Steam/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/"_s;
        QTest::newRow("Steam, no profile")
            << false
            << QStringList{home + u"/Documents"_s + save + u": no such folder"_s,
                           u"Steam "_s + home + u"/.steam/steam: not there"_s,
                           u"Steam "_s + home + u"/.local/share/Steam: found"_s,
                           u"  Steam library "_s + home + u"/.local/share/Steam: no Proton prefix 17460 of the game"_s,
                           u"Flatpak's Steam "_s + home + u"/.var/app/com.valvesoftware.Steam/data/Steam: not there"_s,
                           u"Wine prefix "_s + home + u"/.wine: not there"_s};
        const QString sdUser = u"@ROOT@/run/media/mmcblk0p1/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/"_s;
        QTest::newRow("every place")
            << true
            << QStringList{home + u"/Documents"_s + save + u": a profile is there"_s,
                           u"Steam "_s + home + u"/.steam/steam: found"_s,
                           u"  Steam library "_s + home +
                               u"/.local/share/Steam: holds the game's Proton prefix 17460"_s,
                           u"    "_s + deckUser + u"Documents"_s + save + u": a profile is there"_s,
                           u"    "_s + deckUser + u"My Documents"_s + save + u": no such folder"_s,
                           u"  Steam library @ROOT@/run/media/mmcblk0p1: holds the game's Proton prefix 17460"_s,
                           u"    "_s + sdUser + u"Documents"_s + save + u": no profile there"_s,
                           u"    "_s + sdUser + u"My Documents"_s + save + u": no such folder"_s,
                           u"Steam "_s + home + u"/.local/share/Steam: the same as "_s + home + u"/.steam/steam"_s,
                           u"Flatpak's Steam "_s + home + u"/.var/app/com.valvesoftware.Steam/data/Steam: found"_s,
                           u"  Steam library "_s + home +
                               u"/.var/app/com.valvesoftware.Steam/data/Steam: no Proton prefix 17460 of the game"_s,
                           u"Wine prefix "_s + home + u"/.wine: found"_s,
                           u"  "_s + home + u"/.wine/drive_c/users/deck/Documents"_s + save + u": no such folder"_s,
                           u"  "_s + home + u"/.wine/drive_c/users/deck/My Documents"_s + save + u": no such folder"_s};
    }

    void placesNamed()
    {
#ifndef Q_OS_LINUX
        QSKIP("Steam libraries are searched on Linux only");
#endif
        QFETCH(bool, everyPlace);
        QFETCH(QStringList, lines);

        FakeHome fake;
        QVERIFY(QDir().mkpath(fake.path(NativeSteam)));
        if (everyPlace) {
            fake.write(u"~/Documents/"_s + Save);
            fake.write(proton(NativeSteam));
            QVERIFY(QDir().mkpath(fake.path(proton(SdCard)).section(u'/', 0, -2)));
            fake.write(NativeSteam + u"/steamapps/libraryfolders.vdf"_s, TwoLibraries);
            fake.link(u"~/.steam/steam"_s, NativeSteam);
            QVERIFY(QDir().mkpath(fake.path(FlatpakSteam)));
            QVERIFY(QDir().mkpath(fake.path(u"~/.wine/drive_c/users/deck"_s)));
        }
        QStringList shown;
        for (const SearchedPlace& place : ProfileLocations::Search(fake.environment()).places())
            shown.append(QString(2 * place.depth, u' ') + QDir::fromNativeSeparators(place.text()));
        lines.replaceInStrings(u"@ROOT@"_s, fake.root());
        QCOMPARE(shown, lines);
    }

    // Each profile found says where it lies: the documents folder, the Steam library whose Proton
    // prefix holds it, or the Wine prefix, named whole also where its own path looks like a prefix.
    void placesOfProfiles_data()
    {
        QTest::addColumn<QString>("winePrefix");
        QTest::addColumn<QStringList>("labels"); // "@ROOT@" for the fake root

        QTest::newRow("every place")
            << QString()
            << QStringList{
                   u"Documents"_s, u"Steam library @ROOT@/home/deck/.local/share/Steam, Proton prefix 17460"_s,
                   u"Steam library @ROOT@/run/media/mmcblk0p1, Proton prefix 17460"_s,
                   u"Steam library @ROOT@/home/deck/.var/app/com.valvesoftware.Steam/data/Steam, Proton prefix 17460"_s,
                   u"Wine prefix @ROOT@/home/deck/.wine"_s};
        // The prefix path itself contains drive_c/users. The profile lies below
        // g/drive_c/users/x/me1/drive_c/users/deck, and a label cut at the first drive_c would
        // name only @ROOT@/g.
        QTest::newRow("prefix inside a prefix")
            << u"g/drive_c/users/x/me1"_s
            << QStringList{
                   u"Documents"_s, u"Steam library @ROOT@/home/deck/.local/share/Steam, Proton prefix 17460"_s,
                   u"Steam library @ROOT@/run/media/mmcblk0p1, Proton prefix 17460"_s,
                   u"Steam library @ROOT@/home/deck/.var/app/com.valvesoftware.Steam/data/Steam, Proton prefix 17460"_s,
                   u"Wine prefix @ROOT@/g/drive_c/users/x/me1"_s};
    }

    void placesOfProfiles()
    {
        QFETCH(QString, winePrefix);
        QFETCH(QStringList, labels);

        FakeHome fake;
        // The profile has to lie in the prefix that the search will look at: ~/.wine when the row
        // names none, otherwise the row's own.
        const QString wine = (winePrefix.isEmpty() ? u"~/.wine"_s : winePrefix) + u"/drive_c/users/deck/Documents/"_s;
        for (const QString& profile :
             {u"~/Documents/"_s + Save, proton(NativeSteam), proton(SdCard), proton(FlatpakSteam), wine + Save})
            fake.write(profile);
        fake.write(NativeSteam + u"/steamapps/libraryfolders.vdf"_s, TwoLibraries);

        QStringList found;
        for (const FoundProfile& profile : ProfileLocations::Search(fake.environment(winePrefix)).profiles())
            found.append(QDir::fromNativeSeparators(profile.label()));
        // The labels were brought to forward slashes above, so the root can be filled in as it is.
        labels.replaceInStrings(u"@ROOT@"_s, fake.root());
        QCOMPARE(found, labels);
    }

    // Each file once crashed the search or held up the start for seconds.
    void hostileLibraryFolders_data()
    {
        QTest::addColumn<QByteArray>("vdf");
        // Zero leaves the file at the length it was written with.
        QTest::addColumn<qint64>("size");          // the file is padded with zero bytes to this size
        QTest::addColumn<int>("libraries");        // folders to create at @ROOT@/lib/<n>
        QTest::addColumn<QStringList>("profiles"); // written before the search
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("note");

        const int levels = 50000;
        // Fifty thousand opened blocks, one path in the innermost, then as many closing braces,
        // about 300 KB in all. The path is expected to be found at that depth, which a parser that
        // calls itself once per level would risk paying for with its stack.
        QByteArray nested = QByteArray("\"k\" {").repeated(levels) + "\"path\" \"@ROOT@/run/media/mmcblk0p1\"" +
                            QByteArray("}").repeated(levels);
        QTest::newRow("50,000 levels") << nested << qint64(0) << 0 << QStringList{proton(SdCard)}
                                       << QStringList{proton(SdCard)} << false;
        // The list at the start of the file is sound and names the SD card, but the file is too
        // large to be used: only the Steam root's own profile is expected, with one note.
        QTest::newRow("69 MB") << TwoLibraries << qint64(69) * 1000 * 1000 << 0
                               << QStringList{proton(SdCard), proton(NativeSteam)} << QStringList{proton(NativeSteam)}
                               << true;
        const int many = 20000;
        QByteArray list = "\"libraryfolders\" {";
        // Entry 5 reads "5"{"path""@ROOT@/l/5"}, without spaces and with a one-letter folder, to
        // keep the list within the size that is read.
        for (int i = 0; i < many; ++i)
            list += "\"" + QByteArray::number(i) + "\"{\"path\"\"@ROOT@/l/" + QByteArray::number(i) + "\"}";
        // Named twice: it counts once.
        list += "\"again\"{\"path\"\"@ROOT@/l/7\"}}";
        const QString last = u"l/"_s + QString::number(many - 1);
        // A profile in l/19999 shows that the list is followed to its end. The results follow the
        // list and not the order of writing, so l/7 comes first, and only once although it is
        // named twice.
        QTest::newRow("20,000 libraries") << list << qint64(0) << many << QStringList{proton(last), proton(u"l/7"_s)}
                                          << QStringList{proton(u"l/7"_s), proton(last)} << false;
    }

    void hostileLibraryFolders()
    {
#ifndef Q_OS_LINUX
        QSKIP("Steam libraries are searched on Linux only");
#endif
        QFETCH(QByteArray, vdf);
        QFETCH(qint64, size);
        QFETCH(int, libraries);
        QFETCH(QStringList, profiles);
        QFETCH(QStringList, expected);
        QFETCH(bool, note);

        FakeHome fake;
        const QString vdfPath = NativeSteam + u"/steamapps/libraryfolders.vdf"_s;
        fake.write(vdfPath, vdf);
        if (size > 0)
            QVERIFY(QFile::resize(fake.path(vdfPath), size));
        else
            QVERIFY(QFileInfo(fake.path(vdfPath)).size() <= SteamLibraryFolders::MaxFileSize);
        for (int i = 0; i < libraries; ++i)
            QVERIFY(QDir().mkpath(fake.path(u"l/"_s + QString::number(i))));
        for (const QString& profile : profiles)
            fake.write(profile);

        const ProfileLocations::Search search(fake.environment());
        QStringList expectedPaths;
        for (const QString& relative : expected)
            expectedPaths.append(fake.path(relative));
        QCOMPARE(pathsOf(search.profiles()), expectedPaths);
        // One look at the disk per library named, besides the Steam roots and the Wine prefix, and
        // no more of a library list read than its largest size and a byte.
        const ProfileLocations::Search::Work& work = search.work();
        QVERIFY2(work.folderLooks <= libraries + 8, qPrintable(QString::number(work.folderLooks)));
        QVERIFY2(work.bytesRead <= SteamLibraryFolders::MaxFileSize + 1, qPrintable(QString::number(work.bytesRead)));
        // However many libraries a list names, those without the game's prefix past a few are
        // counted in one line.
        const QList<SearchedPlace> places = search.places();
        QVERIFY2(places.size() <= 30, qPrintable(QString::number(places.size())));
        qsizetype counted = 0;
        for (const SearchedPlace& place : places) {
            if (place.kind == SearchedPlace::Kind::MoreLibraries)
                counted += place.count;
            else if (place.kind == SearchedPlace::Kind::SteamLibrary)
                ++counted;
        }
        QVERIFY2(counted >= libraries, qPrintable(QString::number(counted)));
        if (note) {
            QCOMPARE(search.notes().size(), 1);
            QVERIFY(search.notes().first().text().contains(fake.path(vdfPath)));
        } else {
            QVERIFY(search.notes().isEmpty());
        }
    }

#ifdef Q_OS_LINUX
    // One file is one entry, however many places reach it: Proton's "My Documents" as a link to
    // "Documents", and a sweep over every pair of places, one reaching the other's profile through
    // a linked folder, a linked file or a second name of the file. The entry keeps the name the
    // search reaches first.
    void oneEntryPerFile()
    {
        const QString documents = u"~/Documents/"_s + Save;
        const QString wine = u"~/.wine/drive_c/users/deck/Documents/"_s + Save;
        const QStringList places{documents,
                                 proton(NativeSteam),
                                 proton(NativeSteam, u"My Documents"_s),
                                 proton(SdCard),
                                 proton(FlatpakSteam),
                                 wine,
                                 QString(wine).replace(u"/Documents/"_s, u"/My Documents/"_s)};
        const QString folderOf = u"/Profile.MassEffectProfile"_s;
        for (const QString& steamUser : {NativeSteam, SdCard}) {
            FakeHome fake;
            const QString user = proton(steamUser).section(u'/', 0, -5);
            fake.write(proton(steamUser));
            fake.write(NativeSteam + u"/steamapps/libraryfolders.vdf"_s, TwoLibraries);
            QVERIFY(QFile::link(fake.path(user + u"/Documents"_s), fake.path(user + u"/My Documents"_s)));
            const QList<FoundProfile> found = ProfileLocations::Search(fake.environment()).profiles();
            QCOMPARE(pathsOf(found), QStringList{fake.path(proton(steamUser))});
        }
        for (const QString& real : places) {
            for (const QString& other : places) {
                if (other == real)
                    continue;
                for (const char* kind : {"folder", "file", "hard"}) {
                    FakeHome fake;
                    fake.write(real);
                    fake.write(NativeSteam + u"/steamapps/libraryfolders.vdf"_s, TwoLibraries);
                    const QString from = fake.path(other);
                    const QString to = fake.path(real);
                    QVERIFY(QDir().mkpath(QFileInfo(from).path().section(u'/', 0, -2)));
                    if (qstrcmp(kind, "folder") == 0) {
                        QVERIFY(QFile::link(QFileInfo(to).path(), QFileInfo(from).path()));
                    } else {
                        QVERIFY(QDir().mkpath(QFileInfo(from).path()));
                        QVERIFY(qstrcmp(kind, "file") == 0 ? QFile::link(to, from)
                                                           : ::link(QFile::encodeName(to).constData(),
                                                                    QFile::encodeName(from).constData()) == 0);
                    }
                    const ProfileLocations::Search search(fake.environment());
                    const QStringList folders = search.saveFolders();
                    const qsizetype first =
                        std::min(folders.indexOf(QFileInfo(to).path()), folders.indexOf(QFileInfo(from).path()));
                    QVERIFY2(first >= 0, qPrintable(other));
                    const QStringList expected{folders.at(first) + folderOf};
                    QVERIFY2(pathsOf(search.profiles()) == expected,
                             qPrintable(u"%1 reaching %2 by %3: %4"_s.arg(other, real, QLatin1String(kind),
                                                                          pathsOf(search.profiles()).join(u", "_s))));
                    QCOMPARE(search.defaultProfile(), expected.first());
                }
            }
        }
    }
#endif

    void openDialogStartsInFirstExistingFolder()
    {
        FakeHome fake;
        // Only ~/Documents exists, without the game's folders below it, while the Flatpak prefix
        // has its whole save folder. Neither holds a profile.
        QDir().mkpath(fake.path(u"~/Documents"_s));
        // section(u'/', 0, -2) drops the last part, the file name, and leaves the folder that
        // holds it.
        QDir().mkpath(fake.path(proton(FlatpakSteam, u"My Documents"_s)).section(u'/', 0, -2));
        const Environment environment = fake.environment();

        const QStringList folders = ProfileLocations::Search(environment).saveFolders();
        // saveFolders() also names folders that do not exist yet; openDialogFolder() passes over
        // this one and takes the first that does exist.
        QCOMPARE(folders.value(0), QDir::toNativeSeparators(fake.path(u"~/Documents/BioWare/Mass Effect/Save"_s)));
        QCOMPARE(ProfileLocations::Search(environment).openDialogFolder(),
                 QDir::toNativeSeparators(fake.path(proton(FlatpakSteam, u"My Documents"_s)).section(u'/', 0, -2)));
        // A save folder alone is no profile, so there is no default to offer.
        QVERIFY(ProfileLocations::Search(environment).defaultProfile().isEmpty());

        QDir().mkpath(folders.value(0));
        // With its save folder created, the documents folder comes first again. A new Search is
        // made, so that the answer cannot rest on an earlier look at the disk.
        QCOMPARE(ProfileLocations::Search(environment).openDialogFolder(), folders.value(0));
    }

#ifndef Q_OS_WIN
    // Without $HOME the search starts from the home of the user's password entry, never from "/".
    void homeUnset()
    {
        const QByteArray home = qgetenv("HOME");
        qunsetenv("HOME");
        const Environment environment = Environment::current();
        // Put back before the first check, because a failing QVERIFY or QCOMPARE returns at once
        // and would leave later tests without HOME.
        qputenv("HOME", home);

        const passwd* entry = getpwuid(getuid());
        // getpwuid() returns null when the user has no password entry.
        QVERIFY(entry && entry->pw_dir);
        QCOMPARE(environment.home, QFile::decodeName(entry->pw_dir));
        QCOMPARE(environment.documents, QFile::decodeName(entry->pw_dir) + u"/Documents"_s);
    }
#endif

#ifndef Q_OS_WIN
    // The documents folder that user-dirs.dirs names, as Qt would read it; the home's own
    // Documents where it names none, or is no regular file.
    void documentsFromUserDirs_data()
    {
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<QString>("expected"); // below the home

        // "$HOME" stays as it is for the reader to expand. The comment and the desktop folder
        // before the wanted key have to be skipped.
        QTest::newRow("$HOME and quotes") << QByteArray("# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                                                        "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n")
                                          << u"/Papers"_s;
        // @HOME@ is replaced by the test with the fake home's absolute path; the value also does
        // without quotes.
        QTest::newRow("absolute") << QByteArray("XDG_DOCUMENTS_DIR=@HOME@/elsewhere\n") << u"/elsewhere"_s;
        // A relative folder is not accepted, so the result is the home's own Documents and not
        // Papers.
        QTest::newRow("relative") << QByteArray("XDG_DOCUMENTS_DIR=\"Papers\"\n") << u"/Documents"_s;
        QTest::newRow("none") << QByteArray("XDG_MUSIC_DIR=\"$HOME/Music\"\n") << u"/Documents"_s;
    }

    void documentsFromUserDirs()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, expected);
        FakeHome fake;
        const QString home = fake.path(u"~"_s);
        fake.write(u"~/.config/user-dirs.dirs"_s, userDirs.replace("@HOME@", home.toUtf8()));
        // Has to live until Environment::current() has run. XDG_CONFIG_HOME is unset, so that
        // user-dirs.dirs is looked for in ~/.config of the fake home.
        const HomeVariables variables(home.toUtf8(), {});
        QCOMPARE(Environment::current().documents, home + expected);
    }
#endif

#ifdef Q_OS_LINUX
    // FIFOs without a writer at every file the search reads: it reads none of them, ends at once
    // and still finds the profile in the documents folder. A search that waits on one is let go
    // by opening its FIFO for writing, so that the case fails instead of hanging.
    void fifosWhereFilesAreRead()
    {
        FakeHome fake;
        const QString vdf = u"/steamapps/libraryfolders.vdf"_s;
        // Here ~/.steam/steam is a real folder and not a link, so that each of the three Steam
        // roots has a FIFO of its own.
        const QStringList fifos{u"~/.config/user-dirs.dirs"_s, u"~/.steam/steam"_s + vdf, NativeSteam + vdf,
                                FlatpakSteam + vdf};
        for (const QString& fifo : fifos) {
            QVERIFY(QDir().mkpath(QFileInfo(fake.path(fifo)).path()));
            QCOMPARE(::mkfifo(QFile::encodeName(fake.path(fifo)).constData(), 0600), 0);
        }
        fake.write(u"~/Documents/"_s + Save);
        // Declared before the future: the destructor of a future from std::async waits for its
        // thread, so the variables and the fake home outlast the search however the test ends.
        const HomeVariables variables(fake.path(u"~"_s).toUtf8(), {});

        // Runs on a thread of its own, so that this one can notice a search that is stuck and let
        // it go.
        std::future<QList<FoundProfile>> search =
            std::async(std::launch::async, [] { return ProfileLocations::Search(Environment::current()).profiles(); });
        bool waited = false;
        // The search gets ten seconds to end by itself. After that the FIFOs are opened again
        // every second, since a search freed from one of them may get stuck at the next.
        while (search.wait_for(std::chrono::seconds(waited ? 1 : 10)) != std::future_status::ready) {
            waited = true;
            for (const QString& fifo : fifos) {
                // With O_NONBLOCK, opening for writing fails at once when nobody has the FIFO open
                // for reading. Where the search is waiting it succeeds and wakes the search, which
                // then reads the end of the file once this side is closed.
                const int fd = ::open(QFile::encodeName(fake.path(fifo)).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        const QList<FoundProfile> found = search.get();
        QVERIFY2(!waited, "the search waited for a writer at a FIFO");
        // The documents folder is the home's own here, as user-dirs.dirs is a FIFO and must not be
        // read.
        QCOMPARE(pathsOf(found), QStringList{fake.path(u"~/Documents/"_s + Save)});
    }
#endif

    // Needs no FakeHome, as saveFolders() names the folder whether or not it exists. Where the
    // native separator is "/", the expected path has forward slashes only, so the backslashes of
    // the given folder must have been converted.
    void documentsFolderFromWindows()
    {
        Environment environment;
        environment.documents = u"C:\\Users\\Deck\\Documents"_s;
        environment.platform = Environment::Platform::Windows;
        QCOMPARE(ProfileLocations::Search(environment).saveFolders(),
                 QStringList{QDir::toNativeSeparators(u"C:/Users/Deck/Documents/BioWare/Mass Effect/Save"_s)});
        // Without a documents folder there must be no entry at all, rather than a path that begins
        // at /BioWare.
        environment.documents.clear();
        QVERIFY(ProfileLocations::Search(environment).saveFolders().isEmpty());
    }

    void libraryPaths_data()
    {
        QTest::addColumn<QByteArray>("vdf");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty") << QByteArray() << QStringList{};
        // The parser gets the text without a FakeHome, so "@ROOT@" comes back unchanged.
        QTest::newRow("two libraries") << TwoLibraries
                                       << QStringList{u"@ROOT@/home/deck/.local/share/Steam"_s,
                                                      u"@ROOT@/run/media/mmcblk0p1"_s};
        // Path with a capital counts as the same key, and keys and values may lack quotes. In the
        // file's own text C:\\Games\\Steam stands for C:\Games\Steam, and \" for a quote inside
        // the string.
        QTest::newRow("escapes, comments, bare words")
            << QByteArray("// written by hand\nlibraryfolders { \"0\" { Path \"C:\\\\Games\\\\Steam\" } "
                          "\"1\" { \"mounted\" 1 \"path\" \"/mnt/say \\\"hi\\\"\" } }")
            << QStringList{u"C:\\Games\\Steam"_s, u"/mnt/say \"hi\""_s};
        // The folder is the value of the key "1" itself. Only values of a path key count, so
        // nothing is found.
        QTest::newRow("old format without path keys")
            << QByteArray("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n\t\"1\"\t\t\"/mnt/games\"\n}\n")
            << QStringList{};
        QTest::newRow("unterminated string")
            << QByteArray("\"libraryfolders\" { \"0\" { \"path\" \"/mnt") << QStringList{};
        // The path is complete, but the missing brace makes the whole text invalid, and nothing of
        // it is used. The next two rows likewise lose a path that was read before the error.
        QTest::newRow("block not closed")
            << QByteArray("\"libraryfolders\" { \"0\" { \"path\" \"/mnt\" }") << QStringList{};
        QTest::newRow("closed once too often") << QByteArray("\"a\" { \"path\" \"/mnt\" } }") << QStringList{};
        QTest::newRow("key without value") << QByteArray("\"a\" { \"path\" \"/mnt\" } \"b\"") << QStringList{};
        // The length is given because the first byte is zero, which would otherwise end the
        // literal before it began.
        QTest::newRow("binary junk") << QByteArray("\x00\x01{\xff", 4) << QStringList{};
    }

    void libraryPaths()
    {
        QFETCH(QByteArray, vdf);
        QFETCH(QStringList, expected);
        QCOMPARE(SteamLibraryFolders::paths(vdf), expected);
    }
};

QTEST_GUILESS_MAIN(TestProfileLocations)
#include "TestProfileLocations.moc"
