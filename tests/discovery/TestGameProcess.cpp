#include "discovery/GameCheck.h"
#include "discovery/GameProcess.h"
#include "support/FakeProcessList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include "discovery/posix/ProcFolderList.h"
#endif

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(RunningProcess)

namespace {

QList<qint64> pids(const QList<GameProcess::Found>& found)
{
    QList<qint64> result;
    for (const GameProcess::Found& process : found)
        result.append(process.pid);
    return result;
}

#ifndef Q_OS_WIN
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
#endif

} // namespace

class TestGameProcess : public QObject
{
    Q_OBJECT

private slots:
    void namesGame_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("game");
        QTest::newRow("bare name") << u"MassEffect.exe"_s << true;
        QTest::newRow("letter case") << u"masseffect.EXE"_s << true;
        QTest::newRow("Unix path") << u"/games/Mass Effect/Binaries/MassEffect.exe"_s << true;
        QTest::newRow("Proton's drive Z:")
            << u"Z:\\home\\deck\\.local\\share\\Steam\\steamapps\\common\\Mass Effect\\Binaries\\MassEffect.exe"_s
            << true;
        QTest::newRow("quoted, with arguments")
            << u"\"C:\\Program Files (x86)\\Mass Effect\\Binaries\\MassEffect.exe\" -nomoviestartup"_s << true;
        QTest::newRow("unquoted, with arguments") << u"C:\\Games\\MassEffect.exe -nomoviestartup"_s << true;
        QTest::newRow("the launcher") << u"C:\\Games\\Mass Effect\\MassEffectLauncher.exe"_s << false;
        QTest::newRow("longer name") << u"C:\\Games\\NotMassEffect.exe"_s << false;
        QTest::newRow("name in a folder") << u"/games/MassEffect.exe.d/sleep"_s << false;
        QTest::newRow("config tool") << u"MassEffectConfig.exe"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void namesGame()
    {
        QFETCH(QString, program);
        QFETCH(bool, game);
        QCOMPARE(GameProcess::namesGame(program), game);
    }

    // A /proc of made-up processes: the game under each name Wine and the kernel give it, and
    // others that only mention it.
    void scansProcFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows lists its processes through Toolhelp, not /proc");
#else
        QTemporaryDir proc;
        const auto process = [&proc](const QString& pid, const QByteArray& cmdline, const QByteArray& comm) {
            QVERIFY(QDir(proc.path()).mkdir(pid));
            writeFile(proc.filePath(pid + u"/cmdline"_s), cmdline);
            writeFile(proc.filePath(pid + u"/comm"_s), comm + '\n');
        };
        process(u"100"_s, QByteArray("C:\\Games\\Mass Effect\\Binaries\\MassEffect.exe\0-nomoviestartup\0", 62),
                "MassEffect.exe");
        process(u"101"_s, QByteArray("/usr/bin/bash\0", 14), "bash");
        process(u"102"_s, QByteArray(), "MassEffect.exe");
        process(u"103"_s, QByteArray("/usr/bin/wine-preloader\0Z:\\games\\MASSEFFECT.EXE\0", 49), "wine-preloader");
        process(u"104"_s, QByteArray("./a.out\0", 8), "a.out");
        const QString executable = proc.filePath(u"MassEffect.exe"_s);
        writeFile(executable, "binary");
        QVERIFY(QFile::link(executable, proc.filePath(u"104/exe"_s)));
        // Mentioned as an argument only: an editor, a search.
        process(u"105"_s, QByteArray("vim\0MassEffect.exe\0", 19), "vim");
        process(u"106"_s, QByteArray("/usr/bin/wine\0notepad.exe\0MassEffect.exe\0", 41), "wine");
        // No process folder: not a number.
        process(u"self"_s, QByteArray("MassEffect.exe\0", 15), "MassEffect.exe");
        // A loader known by the name the kernel cut to 15 bytes, and one known by its executable
        // alone, whose command line Wine rewrote to the Windows program's.
        process(u"107"_s, "/opt/wine/bin/wine64-preloader\0C:\\MassEffect.exe\0"_ba, "wine64-preloade");
        process(u"108"_s, "C:\\Games\\MassEffect.exe\0"_ba, "start.exe");
        const QString loader = proc.filePath(u"wine64-preloader"_s);
        writeFile(loader, "binary");
        QVERIFY(QFile::link(loader, proc.filePath(u"108/exe"_s)));

        // The game installed under a folder whose name is not ASCII, known by its executable.
        process(u"109"_s, "game\0"_ba, "game");
        QVERIFY(QDir(proc.path()).mkdir(u"Игры"_s));
        const QString elsewhere = proc.filePath(u"Игры/MassEffect.exe"_s);
        writeFile(elsewhere, "binary");
        QVERIFY(QFile::link(elsewhere, proc.filePath(u"109/exe"_s)));

        QList<qint64> found = pids(GameProcess::running(ProcFolderList(proc.path())));
        std::sort(found.begin(), found.end());
        QCOMPARE(found, (QList<qint64>{100, 102, 103, 104, 107, 108, 109}));
        // The arguments are read only where asked for; the rest of each process always.
        const auto noArguments = [](const RunningProcess&) { return false; };
        const auto allArguments = [](const RunningProcess&) { return true; };
        // Every process but 102, whose command line is empty, has arguments to read.
        for (const auto& [needs, withArguments] : {std::pair{+noArguments, 0}, std::pair{+allArguments, 9}}) {
            const QList<RunningProcess> listed = ProcFolderList(proc.path()).processes(needs);
            QCOMPARE(listed.size(), 10);
            QCOMPARE(
                std::count_if(listed.begin(), listed.end(), [](const RunningProcess& p) { return !p.name.isEmpty(); }),
                10);
            QCOMPARE(std::count_if(listed.begin(), listed.end(),
                                   [](const RunningProcess& p) { return !p.arguments.isEmpty(); }),
                     withArguments);
        }
        QCOMPARE(GameProcess::running(ProcFolderList(proc.filePath(u"missing"_s))).size(), 0);
#endif
    }

    // The command line is wanted of every Wine loader, by each name the system may give it, and of
    // the game; of no other process.
    void needsArguments_data()
    {
        QTest::addColumn<RunningProcess>("process");
        QTest::addColumn<bool>("needed");
        for (const char* loader : {"wine", "wine64", "wine-preloader", "wine64-preloader"}) {
            const QString name = QString::fromLatin1(loader);
            QTest::addRow("%s as name", loader) << RunningProcess{1, {}, name, {}} << true;
            QTest::addRow("%s as the kernel's name", loader) << RunningProcess{1, {}, name.left(15), {}} << true;
            QTest::addRow("%s as executable", loader)
                << RunningProcess{1, {}, u"x"_s, u"/usr/lib/wine/"_s + name} << true;
            QTest::addRow("%s with more", loader)
                << RunningProcess{1, {}, name + u'x', u"/bin/"_s + name + u'x'} << false;
        }
        QTest::newRow("the game") << RunningProcess{1, {}, u"MASSEFFECT.EXE"_s, {}} << true;
        QTest::newRow("the loader's folder") << RunningProcess{1, {}, u"bash"_s, u"/opt/wine/bin/bash"_s} << false;
        QTest::newRow("wineserver") << RunningProcess{1, {}, u"wineserver"_s, u"/usr/bin/wineserver"_s} << false;
        QTest::newRow("nothing known") << RunningProcess{} << false;
    }

    void needsArguments()
    {
        QFETCH(RunningProcess, process);
        QFETCH(bool, needed);
        QCOMPARE(GameProcess::needsArguments(process), needed);
    }

    // What both programs are told: the first game process, none without the game or without a
    // list, whatever else runs.
    void gameCheck_data()
    {
        QTest::addColumn<QList<RunningProcess>>("processes");
        QTest::addColumn<QString>("expected"); // the description of the process found; empty for none

        const RunningProcess shell{7, {u"/usr/bin/bash"_s}, u"bash"_s, u"/usr/bin/bash"_s};
        // Toolhelp names each process by its executable's file name alone.
        const RunningProcess toolhelpGame{4242, {}, u"MASSEFFECT.EXE"_s, {}};
        const RunningProcess protonGame{
            99, {u"Z:\\games\\MassEffect.exe"_s, u"-nomoviestartup"_s}, u"MassEffect.exe"_s, {}};
        QTest::newRow("no processes") << QList<RunningProcess>{} << QString();
        QTest::newRow("no game") << QList<RunningProcess>{shell} << QString();
        QTest::newRow("named by Toolhelp") << QList<RunningProcess>{shell, toolhelpGame} << u"4242: MASSEFFECT.EXE"_s;
        QTest::newRow("the first of two")
            << QList<RunningProcess>{protonGame, toolhelpGame} << u"99: Z:\\games\\MassEffect.exe"_s;
    }

    void gameCheck()
    {
        QFETCH(QList<RunningProcess>, processes);
        QFETCH(QString, expected);
        const std::optional<GameProcess::Found> game = GameCheck(FakeProcessList::of(processes)).runningGame();
        QCOMPARE(game ? game->description() : QString(), expected);
        QVERIFY(!GameCheck(nullptr).runningGame());
    }

    // A real process standing in for the game, found in the system's process list while it runs.
    // Elsewhere the system's list is the /proc folder, which the scan above covers and the tool's
    // suite reads through the built tool.
    void findsStandIn_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("copy"); // `program` runs as a copy or link named MassEffect.exe
#ifdef Q_OS_WIN
        // A program that holds a file (@FILE) until its input closes.
        QTest::newRow("a copy named MassEffect.exe")
            << QString::fromUtf8(ORVANE_HOLD_FILE) << QStringList{u"@FILE"_s, u"read"_s} << true;
#else
        QSKIP("no test reads the system's /proc: a stand-in of another suite would show in it");
#endif
    }

    void findsStandIn()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, copy);
        QTemporaryDir folder;
        const QString held = folder.filePath(u"held"_s);
        QVERIFY(QFile(held).open(QIODevice::WriteOnly));
        arguments.replaceInStrings(u"@FILE"_s, QDir::toNativeSeparators(held));
        if (copy) {
            const QString standIn = folder.filePath(GameProcess::executableName());
#ifdef Q_OS_WIN
            QVERIFY(QFile::copy(program, standIn));
#else
            QVERIFY(QFile::link(program, standIn));
#endif
            program = standIn;
        }
        QProcess standIn;
#ifdef Q_OS_WIN
        // Without a console of its own: a console host that Wine started with the stand-in once
        // outlived the test and held the suite's output open for minutes.
        standIn.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* created) {
            created->flags = (created->flags & ~DWORD{CREATE_NO_WINDOW}) | DETACHED_PROCESS;
        });
#endif
        standIn.start(program, arguments);
        QVERIFY(standIn.waitForStarted());
        // The shell's exec may not have happened yet.
        const std::shared_ptr<const ProcessList> system = ProcessList::system();
        QTRY_VERIFY(pids(GameProcess::running(*system)).contains(standIn.processId()));

        standIn.kill();
        QVERIFY(standIn.waitForFinished());
        QVERIFY(!pids(GameProcess::running(*system)).contains(standIn.processId()));
    }
};

QTEST_GUILESS_MAIN(TestGameProcess)
#include "TestGameProcess.moc"
