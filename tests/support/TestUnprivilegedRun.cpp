#include "support/UnprivilegedRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// A case that runs as nobody, from a build that nobody may enter: a clone in a folder of mode 700,
// as `mktemp -d` and many homes make, run by root.
class TestUnprivilegedRun : public QObject
{
    Q_OBJECT

    // The tool the case starts: the build's, or the one named by the run from a closed folder.
    static QString tool()
    {
        const QString named = qEnvironmentVariable("ORVANE_TEST_TOOL");
        return named.isEmpty() ? QString::fromUtf8(ORVANE_PROFILE_TOOL) : named;
    }

private slots:
    // Runs as nobody where the suite runs as root, and starts a program of the build.
    void startsAProgramAsNobody()
    {
        ORVANE_RUN_UNPRIVILEGED(tool());
        QCOMPARE(::geteuid() == 0, false);
        QProcess started;
        started.start(UnprivilegedRun::program(tool()), {u"--version"_s});
        QVERIFY2(started.waitForFinished(-1), qPrintable(started.errorString()));
        QCOMPARE(started.exitCode(), 0);
        QVERIFY(started.readAllStandardOutput().startsWith("orvane-profile "));
    }

    // The same case passes with this program and the tool in a folder only root may enter.
    void passesFromAFolderClosedToOthers()
    {
        if (::geteuid() != 0)
            QSKIP("Only root runs cases as nobody");
        const QTemporaryDir closed;
        QVERIFY(closed.isValid());
        QCOMPARE(QFile::permissions(closed.path()) & (QFile::ExeOther | QFile::ExeGroup), QFile::Permissions());
        const QString self = closed.filePath(u"TestUnprivilegedRun"_s);
        const QString copiedTool = closed.filePath(u"orvane-profile"_s);
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));
        QVERIFY(QFile::copy(tool(), copiedTool));

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ORVANE_TEST_TOOL"_s, copiedTool);
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(self, {u"startsAProgramAsNobody"_s});
        QVERIFY(run.waitForFinished(-1));
        const QByteArray output = run.readAll();
        QVERIFY2(run.exitCode() == 0 && output.contains("Totals: 3 passed, 0 failed, 0 skipped"), output.constData());
    }
};

QTEST_GUILESS_MAIN(TestUnprivilegedRun)
#include "TestUnprivilegedRun.moc"
