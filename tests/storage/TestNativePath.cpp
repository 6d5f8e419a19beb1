#include "discovery/ProfileLocations.h"
#include "storage/NativePath.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "support/RawFiles.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// "café" in Latin-1: a folder name that is no UTF-8.
const QByteArray Latin1Cafe("caf\xe9");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestNativePath : public QObject
{
    Q_OBJECT

private slots:
    void folderNameThatIsNoUtf8()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + Latin1Cafe;
        QVERIFY(RawFiles::makeFolder(folder));
        const RawFiles::TreeRemover remover(folder);
        QVERIFY(RawFiles::write(folder + "/Profile.MassEffectProfile", "profile bytes"));

        const QString path = NativePath::fromBytes(folder + "/Profile.MassEffectProfile");
        QCOMPARE(readFile(path), QByteArray("profile bytes"));
        // A file made next to it lands in the same folder.
        QSaveFile backup(path + u".backup"_s);
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.write("backup bytes");
        QVERIFY(backup.commit());
        struct stat status;
        QCOMPARE(::stat((folder + "/Profile.MassEffectProfile.backup").constData(), &status), 0);

        QCOMPARE(NativePath::display(path), dir.path() + u"/caf\uFFFD/Profile.MassEffectProfile"_s);
        // The same folder is opened once.
        QCOMPARE(NativePath::fromBytes(folder + "/other"), path.section(u'/', 0, -2) + u"/other"_s);
    }

    void plainNamesStayAsTheyAre_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ASCII") << QByteArray("/home/deck/Profile.MassEffectProfile")
                               << u"/home/deck/Profile.MassEffectProfile"_s;
        QTest::newRow("UTF-8") << QByteArray("/home/d\xc3\xa9j\xc3\xa0/x") << u"/home/d\u00e9j\u00e0/x"_s;
        QTest::newRow("an argument, not a path") << QByteArray("achieve") << u"achieve"_s;
    }

    void plainNamesStayAsTheyAre()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(NativePath::fromBytes(bytes), expected);
        QCOMPARE(NativePath::display(expected), expected);
    }

    // Names that no path Qt opens can hold: Qt would decode the bytes that are no UTF-8 to U+FFFD
    // and reach the file whose name has that character there. Such a path opens nothing, and it
    // shows the bytes it stands for.
    void namesNoPathCanHold_data()
    {
        QTest::addColumn<QByteArray>("name"); // below a temporary folder
        QTest::addColumn<QString>("shown");   // likewise
        QTest::newRow("file") << QByteArray("/P\xff.MassEffectProfile") << u"/P\\xff.MassEffectProfile"_s;
        QTest::newRow("folder that is not there") << "/" + Latin1Cafe + "/x" << u"/caf\\xe9/x"_s;
        QTest::newRow("UTF-8 cut short") << QByteArray("/d\xc3j\xc3\xa0") << u"/d\\xc3j\u00e0"_s;
    }

    void namesNoPathCanHold()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + "/names";
        QVERIFY(RawFiles::makeFolder(folder));
        const RawFiles::TreeRemover remover(folder);
        // The name Qt's decoding makes, with U+FFFD in it, names another file that is there.
        const QString other = QFile::decodeName(folder + name);
        QVERIFY(QDir().mkpath(QFileInfo(other).path()));
        QVERIFY(RawFiles::write(QFile::encodeName(other), "the other file"));
        if (!name.mid(1).contains('/'))
            QVERIFY(RawFiles::write(folder + name, "the file named"));

        for (const QString& path :
             {NativePath::fromBytes(folder + name),
              NativePath::fromUrl(QUrl(u"file://"_s + QString::fromLatin1((folder + name).toPercentEncoding("/"))))}) {
            QVERIFY(NativePath::isUnrepresentable(path));
            QFile file(path);
            QVERIFY(!file.open(QIODevice::ReadOnly));
            QCOMPARE(NativePath::display(path), QFile::decodeName(folder) + shown);
        }
    }

    // A dropped file's URL holds the bytes of its name; a name that is text opens as it is.
    void urlsOfDroppedFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"caf\u00e9 100%.MassEffectProfile"_s);
        QVERIFY(RawFiles::write(QFile::encodeName(path), "profile bytes"));
        QCOMPARE(NativePath::fromUrl(QUrl::fromLocalFile(path)), path);
        QCOMPARE(readFile(NativePath::fromUrl(QUrl::fromLocalFile(path))), QByteArray("profile bytes"));
    }

    // The search from a home whose name is no UTF-8 finds the profile in its documents folder.
    void homeThatIsNoUtf8()
    {
        QTemporaryDir dir;
        QByteArray home = QFile::encodeName(dir.path()) + '/' + Latin1Cafe;
        QVERIFY(RawFiles::makeFolder(home));
        const RawFiles::TreeRemover remover(home);
        QByteArray save = home;
        for (const char* part : {"/Documents", "/BioWare", "/Mass Effect", "/Save"}) {
            save += part;
            QVERIFY(RawFiles::makeFolder(save));
        }
        QVERIFY(RawFiles::write(save + "/Profile.MassEffectProfile", "profile bytes"));

        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home);
        qunsetenv("XDG_CONFIG_HOME");
        const ProfileLocations::Environment environment = ProfileLocations::Environment::current();
        qputenv("HOME", oldHome);
        if (!oldConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", oldConfig);

        const QString profile = ProfileLocations::Search(environment).defaultProfile();
        QCOMPARE(readFile(profile), QByteArray("profile bytes"));
        QCOMPARE(NativePath::display(profile),
                 dir.path() + u"/caf\uFFFD/Documents/BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s);
    }
};

QTEST_GUILESS_MAIN(TestNativePath)
#include "TestNativePath.moc"
