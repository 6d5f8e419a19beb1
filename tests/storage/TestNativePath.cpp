#include "discovery/ProfileLocations.h"
#include "storage/NativePath.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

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
        QTest::newRow("no UTF-8, no such folder") << QByteArray("/nowhere/caf\xe9/x") << u"/nowhere/caf\uFFFD/x"_s;
        QTest::newRow("an argument, not a path") << QByteArray("achieve") << u"achieve"_s;
    }

    void plainNamesStayAsTheyAre()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(NativePath::fromBytes(bytes), expected);
        QCOMPARE(NativePath::display(expected), expected);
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
