#include "lang/LanguagePack.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileLoader.h"
#include "storage/ContentDigest.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "support/CutShortSave.h"
#include "support/DocumentsFolder.h"
#include "support/EnglishWords.h"
#include "support/LanguageFile.h"
#include "support/ProfileBuilder.h"
#include "support/ReadOnlyFile.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"
#include "support/UnprivilegedRun.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#ifdef Q_OS_LINUX
#include "support/RawFiles.h"

#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// (achievement ID, new flag or counter value)
using Pairs = QList<QPair<int, int>>;

struct Run
{
    // Stays -1 when run() gives up on a crash, a failed start or a time limit. The codes these
    // tests expect of the tool are 0, 1 and 2, so a test fails on -1 and cannot take a hang for a
    // refusal.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The bytes a save must leave after the tool set these flags and counter values: the window's
// Save writes every flag and every counter's value and flag, so each counter block takes its
// achievement's flag.
QByteArray savedBytes(ProfileBuilder builder, const Pairs& flags, const Pairs& values)
{
    // The flags go in before the counters are walked, since each counter block copies its flag
    // further down. With {{9, 1}}, flags[9] becomes 1 first and the block of counter 9 then takes
    // that 1. The ID is used as the index, so it has to be one the builder has a flag for.
    for (const auto& [id, flag] : flags)
        builder.flags[static_cast<size_t>(id)] = flag;
    for (ProfileBuilder::Counter& counter : builder.counters) {
        for (const auto& [id, value] : values) {
            if (counter.id == id)
                counter.value = value;
        }
        // Applies to every counter, also to those the edit did not name. A block whose field says
        // 0 while its flag says 1 therefore comes out as 1, which is why
        // restoreOriginalAfterSaves() can tell a save from a byte-for-byte copy.
        counter.blockIsSet = builder.flags[static_cast<size_t>(counter.id)];
    }
    return builder.build();
}

// The pairs that --all stands for: IDs 0 to 45 without 24, which makes 45 pairs. ID 24 is left out
// because the tool does not change it under --all and refuses it when it is named.
Pairs everyRow(int flag)
{
    Pairs flags;
    for (int id = 0; id <= 45; ++id) {
        if (id != 24)
            flags.append({id, flag});
    }
    return flags;
}

// Another state of the typical profile: 3 achieved, 8 not, Shotgun's counter at its target. With
// `anotherPlayer` its preamble differs in length, which moves every counter and flag.
ProfileBuilder otherState(bool anotherPlayer)
{
    ProfileBuilder builder = ProfileBuilder::typical();
    builder.flags[3] = 1;
    // Only the flag turns to 0. The achieved field in the counter block of 8 keeps the 1 it has in
    // typical(), so the two disagree, as they do in no file that savedBytes() makes. transfers()
    // uses this to tell whether a restore copied the file or wrote it anew.
    builder.flags[8] = 0;
    builder.counters[1].value = 150;
    if (anotherPlayer)
        builder.preamble =
            ProfileBuilder::strings({"ProfileHeader", "Version", "", "AnotherPlayerWithALongerName", "Options=17"});
    return builder;
}

// The typical profile once it has taken the values of otherState().
QByteArray otherStateSaved()
{
    return savedBytes(ProfileBuilder::typical(), {{3, 1}, {8, 0}}, {{9, 150}});
}

#ifdef Q_OS_LINUX
// A pseudo-terminal whose input holds `typed`, for a run that asks a question. Without `typed`
// it holds nothing.
class Terminal
{
public:
    explicit Terminal(const QByteArray* typed)
    {
        // A null pointer means that no terminal is wanted. Both descriptors then stay at -1 and
        // the destructor closes nothing, so run() can create a Terminal for every run. An empty
        // text is something else: it does open a terminal, one with no input waiting.
        if (!typed)
            return;
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            qFatal("no pseudo-terminal");
        // The text is written to the master, and the terminal offers it as typed input on the
        // slave, which becomes the child's standard input. It waits there until the tool reads, so
        // the test needs no timing. The slave is open before the write and stays open until run()
        // is done. A write of fewer bytes than asked counts as a failure, for a cut answer would
        // test something else.
        m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        if (m_slave < 0 || ::write(m_master, typed->constData(), size_t(typed->size())) != typed->size())
            qFatal("the pseudo-terminal takes no input");
    }
    // Runs when run() returns, after the child has ended or been killed. Closing the master
    // earlier would hang up the terminal under a tool that is still to read its answer.
    ~Terminal()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    // A copy would own the same two descriptors and close them a second time, perhaps after their
    // numbers had gone to other files.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Runs in the child between fork and exec.
    void becomeStandardInput() const { ::dup2(m_slave, STDIN_FILENO); }

private:
    int m_master = -1;
    int m_slave = -1;
};
#endif

} // namespace

class TestProfileTool : public QObject
{
    Q_OBJECT

    // Runs the tool with a home folder of its own, so that it never finds the real profile. A
    // run still going after `timeoutMs` is ended and has exit code -1.
    // With `typed`, standard input is a terminal on which that text waits to be read.
    Run run(const QStringList& arguments, int timeoutMs = -1, const QByteArray* typed = nullptr) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_home->path());
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home->filePath(u".config"_s));
        environment.insert(u"USER"_s, u"deck"_s);
        environment.remove(u"WINEPREFIX"_s);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_work->path());
#ifdef Q_OS_LINUX
        const Terminal terminal(typed);
        if (typed)
            process.setChildProcessModifier([&terminal] { terminal.becomeStandardInput(); });
#else
        Q_ASSERT(!typed);
#endif
        // Wine on a busy machine now and then fails to create a process at all ("Internal
        // error"); the tool has not run then, and it is started again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            process.start(UnprivilegedRun::program(QString::fromUtf8(ORVANE_PROFILE_TOOL)), arguments);
            if (process.waitForStarted(-1) || process.error() != QProcess::FailedToStart)
                break;
        }
        Run result;
        // Without a limit, CTest's timeout ends a hang.
        const bool finished = process.waitForFinished(timeoutMs);
        if (!finished || process.exitStatus() != QProcess::NormalExit) {
            // The -1 that the test then reports says nothing of why: a crash, a start that failed
            // or a run past its limit. The log says which.
            qWarning().noquote() << u"the tool %1 (%2, exit code 0x%3): %4"_s.arg(
                finished ? u"crashed"_s : u"did not start or finish"_s, arguments.join(u' '),
                QString::number(uint(process.exitCode()), 16), process.errorString());
            process.kill();
            process.waitForFinished(-1);
            return result;
        }
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Each line of `told` that holds a word of the English file. The program's name opens each
    // message; paths and what a player types (commands, options, their placeholders) are no words.
    QStringList englishIn(const QByteArray& told, const TempProfile& profile) const
    {
        QStringList notWords{u"orvane-profile"_s,
                             profile.path(),
                             SideCopies::backupPath(profile.path()),
                             SideCopies::originalPath(profile.path()),
                             m_home->path(),
                             u"unachieve"_s,
                             u"achieve"_s,
                             u"set-value"_s,
                             u"locate"_s,
                             u"restore"_s,
                             u"apply"_s,
                             u"show"_s};
        for (const char* option : {"help-all", "help", "version", "profile", "language", "json", "verbose", "all",
                                   "dry-run", "force", "quiet", "from", "replace"})
            notWords << u"--"_s + QLatin1StringView(option);
        for (const char* placeholder : {"COMMAND", "ARGS", "PATH", "NAME", "COPY", "SOURCE", "VALUE", "ID"})
            notWords << QLatin1StringView(placeholder);
        const EnglishWords english;
        QStringList failures;
        for (const QByteArray& line : told.split('\n')) {
            const QString text = QString::fromUtf8(line);
            if (const QStringList words = english.foundIn(text, notWords); !words.isEmpty())
                failures.append(u"\"%1\" holds %2"_s.arg(text, words.join(u", "_s)));
        }
        return failures;
    }

    // locate's three forms say the same: a path a line, each path then a tab and its label, and
    // one JSON object; and its first line, as it stands, is a --profile that show takes.
    void checkLocateForms(const QList<QPair<QString, QString>>& expected) const
    {
        QString paths;
        QString labelled;
        QJsonArray profiles;
        for (const auto& [path, label] : expected) {
            paths += path + u'\n';
            labelled += path + u'\t' + label + u'\n';
            profiles.append(QJsonObject{{u"path"_s, path}, {u"label"_s, label}});
        }
        const Run plain = run({u"locate"_s});
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(QString::fromUtf8(plain.out), paths);
        // The labelled profiles first; every place looked at follows them.
        const QString verbose = QString::fromUtf8(run({u"locate"_s, u"--verbose"_s}).out);
        QVERIFY2(verbose.startsWith(labelled + u"Places searched:\n"_s), qPrintable(verbose));
        const Run json = run({u"locate"_s, u"--json"_s});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(json.out).object(), (QJsonObject{{u"profiles"_s, profiles}}));
        // --json carries the labels, with or without --verbose.
        QCOMPARE(run({u"locate"_s, u"--json"_s, u"--verbose"_s}).out, json.out);

        const QString first = QString::fromUtf8(plain.out.left(plain.out.indexOf('\n')));
        const Run shown = run({u"--profile"_s, first, u"show"_s, u"--json"_s});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(shown.out).object().value(u"profile"_s).toString(), first);
    }

    // Members are destroyed from the last to the first, so m_documents goes while the home folder
    // that holds it still exists. Moving m_home below it would turn that order round.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<DocumentsFolder> m_documents;
    // The tool's working folder, where a path taken from a mistaken option would land.
    std::unique_ptr<QTemporaryDir> m_work;

private slots:
    void init()
    {
        // The old DocumentsFolder has to go before its home is replaced. Without the reset, the
        // assignment below would also build the new object first and destroy the old one after it,
        // so that whatever the old one does on its way out would come on top of the new one's
        // work.
        m_documents.reset();
        m_home = std::make_unique<QTemporaryDir>();
        m_documents = std::make_unique<DocumentsFolder>(m_home->filePath(u"Documents"_s));
        m_work = std::make_unique<QTemporaryDir>();
    }

    void showJsonMatchesTable_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << u"English"_s << u"English"_s;
        QTest::newRow("letter case ignored") << u"rUSSIAN"_s << u"Russian"_s;
        QTest::newRow("by its own name") << u"русский"_s << u"Russian"_s;
        QTest::newRow("unknown falls back to English") << u"Klingon"_s << u"English"_s;
    }

    void showJsonMatchesTable()
    {
        QFETCH(QString, requested);
        QFETCH(QString, language);
        ProfileBuilder builder = ProfileBuilder::typical();
        builder.flags[40] = 2; // an odd flag, shown as it is
        const TempProfile profile(builder.build());

        const Run result = run({u"--profile"_s, profile.path(), u"--language"_s, requested, u"show"_s, u"--json"_s});
        QCOMPARE(result.exitCode, 0);
        QJsonParseError error;
        const QJsonObject root = QJsonDocument::fromJson(result.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(root.keys(), (QStringList{u"achievements"_s, u"language"_s, u"profile"_s}));
        QCOMPARE(root.value(u"profile"_s).toString(), QDir::toNativeSeparators(profile.path()));
        QCOMPARE(root.value(u"language"_s).toString(), language);

        LanguagePack::loadLanguage(language);
        AchievementTable table;
        RecordingMessages messages;
        QCOMPARE(messages.take(ProfileLoader(table).LoadFile(profile.path())), LoadResult::Loaded);
        const QJsonArray achievements = root.value(u"achievements"_s).toArray();
        QCOMPARE(achievements.size(), table.recordCount());
        const QStringList keys{u"id"_s,         u"internalName"_s, u"value"_s, u"requiredValue"_s, u"isSet"_s,
                               u"dataOffset"_s, u"flagOffset"_s,   u"name"_s,  u"description"_s,   u"tooltip"_s};
        for (int row = 0; row < table.recordCount(); ++row) {
            const QJsonObject achievement = achievements.at(row).toObject();
            QCOMPARE(achievement.size(), keys.size());
            for (int column = 0; column < AchievementTable::ColumnCount; ++column) {
                const QVariant cell = table.data(table.index(row, column));
                const QJsonValue value = achievement.value(keys.at(column));
                if (cell.isNull())
                    QVERIFY2(value.isNull(), qPrintable(keys.at(column)));
                else if (cell.typeId() == QMetaType::QString)
                    QCOMPARE(value.toString(), cell.toString());
                else
                    QCOMPARE(value.toInteger(-1), cell.toInt());
            }
        }

        // Spot checks against the fixture itself.
        const QJsonObject pistol = achievements.at(8).toObject();
        QCOMPARE(pistol.value(u"internalName"_s).toString(), u"PistolKills"_s);
        QCOMPARE(pistol.value(u"dataOffset"_s).toInteger(), builder.blockPos(0));
        QCOMPARE(pistol.value(u"value"_s).toInt(), 150);
        const QJsonObject veteran = achievements.at(40).toObject();
        QCOMPARE(veteran.value(u"isSet"_s).toInt(), 2);
        QCOMPARE(veteran.value(u"flagOffset"_s).toInteger(), builder.flagPos(40));
        QVERIFY(veteran.value(u"internalName"_s).isNull());
    }

    void showTable()
    {
        const TempProfile profile(ProfileBuilder::typical().build());
        const Run result = run({u"--language"_s, u"English"_s, u"show"_s, u"--profile"_s, profile.path()});
        QCOMPARE(result.exitCode, 0);
        const QList<QByteArray> lines = result.out.split('\n');
        // The profile it read, the table, a blank line, the heading, one hint and the end of its line.
        QCOMPARE(lines.size(), 1 + 46 + 2 + 1 + 1);
        QCOMPARE(lines.at(0), "Profile: " + QDir::toNativeSeparators(profile.path()).toUtf8());
        QCOMPARE(lines.at(9).simplified(), QByteArray("8 [x] 150/150 Pistol Expert"));
        QCOMPARE(lines.at(10).simplified(), QByteArray("9 [ ] 13/150 Shotgun Expert"));
        QCOMPARE(lines.at(2).simplified(), QByteArray("1 [ ] Medal of Heroism"));
        // Every line names what it lists: the game's unused number says so instead of a blank.
        for (const QByteArray& line : lines.mid(1, 46))
            QVERIFY2(line.simplified().split(' ').size() >= 3, line.constData());
        QCOMPARE(lines.at(25).simplified(), QByteArray("24 [ ] (no achievement 24 in the game)"));
        QCOMPARE(lines.mid(47, 3), (QList<QByteArray>{"", "Hints:",
                                                      "13 Throw Mastery: The counter 75 has reached the required 75, "
                                                      "but it is not achieved; to fix: achieve 13"}));
    }

    void edits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Pairs>("flags");
        QTest::addColumn<Pairs>("values");

        QTest::newRow("achieve a flag-only achievement")
            << QStringList{u"achieve"_s, u"1"_s} << Pairs{{1, 1}} << Pairs{};
        QTest::newRow("achieve counters, one twice")
            << QStringList{u"achieve"_s, u"9"_s, u"13"_s, u"9"_s} << Pairs{{9, 1}, {13, 1}} << Pairs{};
        QTest::newRow("unachieve, also a flag of 2")
            << QStringList{u"unachieve"_s, u"0"_s, u"8"_s, u"40"_s} << Pairs{{0, 0}, {8, 0}, {40, 0}} << Pairs{};
        QTest::newRow("achieve --all leaves 24") << QStringList{u"achieve"_s, u"--all"_s} << everyRow(1) << Pairs{};
        QTest::newRow("unachieve --all") << QStringList{u"unachieve"_s, u"--all"_s} << everyRow(0) << Pairs{};
        QTest::newRow("set-value") << QStringList{u"set-value"_s, u"8"_s, u"1234"_s} << Pairs{} << Pairs{{8, 1234}};
        QTest::newRow("set-value negative")
            << QStringList{u"set-value"_s, u"9"_s, u"-7"_s} << Pairs{} << Pairs{{9, -7}};
        QTest::newRow("set-value largest")
            << QStringList{u"set-value"_s, u"39"_s, u"2147483647"_s} << Pairs{} << Pairs{{39, 2147483647}};
        // "--" ends the options, so the word behind it is a value although it starts with a dash.
        // The expected number is written as -2147483647 - 1 because 2147483648 does not fit an
        // int, and its negation would have a wider type that the braces do not accept.
        QTest::newRow("set-value smallest, options behind")
            << QStringList{u"set-value"_s, u"10"_s, u"--"_s, u"-2147483648"_s} << Pairs{}
            << Pairs{{10, -2147483647 - 1}};
    }

    void edits()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Pairs, flags);
        QFETCH(Pairs, values);
        const ProfileBuilder builder = ProfileBuilder::typical();
        const TempProfile profile(builder.build());

        const Run result = run(QStringList{u"--profile"_s, profile.path()} + arguments);
        // A counter below 0 is written, with a word that the game never counts there.
        const bool negative =
            std::any_of(values.begin(), values.end(), [](const auto& pair) { return pair.second < 0; });
        if (negative)
            QVERIFY2(result.err.contains("counts") && result.err.contains("up from 0"), result.err.constData());
        else
            QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        // Compares the whole file, so a byte changed outside the named flags and counters fails
        // too. The backup after it must hold the file as it was before the edit.
        QCOMPARE(profile.read(), savedBytes(builder, flags, values));
        QCOMPARE(TempProfile::readFile(SideCopies::backupPath(profile.path())), builder.build());
    }

    void dryRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("expected"); // "@P" stands for the profile's path
        // Achievements 8 and 12 are achieved already and show no change.
        QTest::newRow("achieve") << QStringList{u"achieve"_s, u"1"_s, u"8"_s, u"12"_s, u"--dry-run"_s}
                                 << QByteArray("Medal of Heroism: achieved\ndry run: nothing was written to @P.\n");
        QTest::newRow("unachieve, in table order")
            << QStringList{u"--dry-run"_s, u"unachieve"_s, u"40"_s, u"2"_s}
            << QByteArray("Distinguished Service Medal: no longer achieved\nRenegade: achieved flag 2 \xe2\x86\x92 0\n"
                          "dry run: nothing was written to @P.\n");
        QTest::newRow("set-value") << QStringList{u"set-value"_s, u"8"_s, u"-99"_s, u"--dry-run"_s}
                                   << QByteArray("Pistol Expert: counter 150 \xe2\x86\x92 -99 (required 150)\n"
                                                 "dry run: nothing was written to @P.\n");
        QTest::newRow("nothing to change") << QStringList{u"--dry-run"_s, u"achieve"_s, u"8"_s}
                                           << QByteArray("nothing to change; @P was not written.\n");
        // A dry run's changes are its answer; quiet drops only the rest.
        QTest::newRow("--quiet") << QStringList{u"--quiet"_s, u"--dry-run"_s, u"achieve"_s, u"1"_s}
                                 << QByteArray("Medal of Heroism: achieved\n");
        QTest::newRow("--quiet, nothing to change")
            << QStringList{u"--quiet"_s, u"--dry-run"_s, u"achieve"_s, u"8"_s} << QByteArray();
    }

    void dryRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, expected);
        ProfileBuilder builder = ProfileBuilder::typical();
        builder.flags[40] = 2; // an odd flag, shown as it is
        const QByteArray bytes = builder.build();
        const TempProfile profile(bytes);

        const Run result = run(QStringList{u"--language"_s, u"English"_s, u"--profile"_s, profile.path()} + arguments);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, expected.replace("@P", QDir::toNativeSeparators(profile.path()).toUtf8()));
        QCOMPARE(profile.read(), bytes);
        QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const auto row = [](const char* name, const QStringList& arguments) { QTest::newRow(name) << arguments; };
        row("no command", {});
        row("unknown command", {u"frobnicate"_s});
        row("unknown option", {u"show"_s, u"--bogus"_s});
        row("ID above 45", {u"achieve"_s, u"46"_s});
        row("negative ID", {u"unachieve"_s, u"-1"_s});
        row("ID not a number", {u"achieve"_s, u"eight"_s});
        row("ID with a fraction", {u"achieve"_s, u"8.5"_s});
        row("ID with a sign", {u"achieve"_s, u"+8"_s});
        row("ID far too large", {u"achieve"_s, u"4294967304"_s});
        row("bad ID after good ones", {u"achieve"_s, u"1"_s, u"2"_s, u"x"_s});
        row("achieve the unused 24", {u"achieve"_s, u"23"_s, u"24"_s});
        row("unachieve the unused 24", {u"unachieve"_s, u"24"_s});
        row("--quiet on show", {u"show"_s, u"--quiet"_s});
        row("achieve without IDs", {u"achieve"_s});
        row("IDs and --all", {u"achieve"_s, u"--all"_s, u"3"_s});
        row("set-value without counter", {u"set-value"_s, u"0"_s, u"5"_s});
        row("set-value beyond 32 bits", {u"set-value"_s, u"8"_s, u"2147483648"_s});
        row("set-value below 32 bits", {u"set-value"_s, u"8"_s, u"-2147483649"_s});
        row("set-value not a number", {u"set-value"_s, u"8"_s, u"12abc"_s});
        row("set-value empty", {u"set-value"_s, u"8"_s, QString()});
        row("set-value missing VALUE", {u"set-value"_s, u"8"_s});
        row("set-value two VALUEs", {u"set-value"_s, u"8"_s, u"1"_s, u"2"_s});
        row("--all on set-value", {u"set-value"_s, u"8"_s, u"1"_s, u"--all"_s});
        row("--json on an edit", {u"achieve"_s, u"1"_s, u"--json"_s});
        row("--dry-run on show", {u"show"_s, u"--dry-run"_s});
        row("--verbose on show", {u"show"_s, u"--verbose"_s});
        row("locate with an argument", {u"locate"_s, u"x"_s});
        row("show with an argument", {u"show"_s, u"8"_s});
        row("restore with an argument", {u"restore"_s, u"original"_s});
        row("--from neither backup nor original", {u"restore"_s, u"--from"_s, u"journal"_s});
        row("--from empty", {u"restore"_s, u"--from"_s, QString()});
        row("--from on apply", {u"apply"_s, u"x.json"_s, u"--from"_s, u"backup"_s});
        row("apply without SOURCE", {u"apply"_s});
        row("apply with two SOURCEs", {u"apply"_s, u"a"_s, u"b"_s});
        row("--replace on restore", {u"restore"_s, u"--replace"_s});
    }

    void editReport_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // "@B" stands for the backup's path
        QTest::newRow("set-value") << QStringList{u"set-value"_s, u"9"_s, u"150"_s}
                                   << u"Shotgun Expert: counter 13 \u2192 150 (required 150)\nbackup: @B\n"_s;
        QTest::newRow("achieve, one of them achieved already")
            << QStringList{u"achieve"_s, u"8"_s, u"1"_s} << u"Medal of Heroism: achieved\nbackup: @B\n"_s;
        QTest::newRow("--quiet") << QStringList{u"--quiet"_s, u"set-value"_s, u"9"_s, u"150"_s} << QString();
    }

    void editReport()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const TempProfile profile(ProfileBuilder::typical().build());

        const Run result = run(QStringList{u"--language"_s, u"English"_s, u"--profile"_s, profile.path()} + arguments);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());
        // The path of the backup is filled in only here, since the profile gets its place when the
        // test runs and not when the rows are made. A row without "@B", such as --quiet, is
        // compared as it stands.
        QCOMPARE(QString::fromUtf8(result.out),
                 expected.replace(u"@B"_s, QDir::toNativeSeparators(SideCopies::backupPath(profile.path()))));
        QVERIFY(profile.read() != ProfileBuilder::typical().build());
    }

    // An edit that changes nothing writes nothing, so the backup of the last real change stays.
    void noChangeWritesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("achieve what is achieved") << QStringList{u"achieve"_s, u"8"_s, u"12"_s};
        QTest::newRow("unachieve what is not") << QStringList{u"unachieve"_s, u"1"_s};
        QTest::newRow("set-value to the value") << QStringList{u"set-value"_s, u"9"_s, u"13"_s};
    }

    void noChangeWritesNothing()
    {
        QFETCH(QStringList, arguments);
        const QByteArray bytes = ProfileBuilder::typical().build();
        const TempProfile profile(bytes);
        const QString backup = SideCopies::backupPath(profile.path());
        {
            // The inner block closes the file, so its text is on disk before the tool starts. The
            // text is no profile at all; it only has to be told apart from a new backup.
            QFile file(backup);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the backup of an earlier save");
        }
        // A file rewritten with the same bytes would pass the comparison of contents; the time of
        // the last change is there to catch that.
        const QDateTime modified = QFileInfo(profile.path()).lastModified();

        const Run result = run(QStringList{u"--profile"_s, profile.path()} + arguments);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith("nothing to change"), result.out.constData());
        QCOMPARE(profile.read(), bytes);
        QCOMPARE(QFileInfo(profile.path()).lastModified(), modified);
        QCOMPARE(TempProfile::readFile(backup), QByteArray("the backup of an earlier save"));
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const QByteArray bytes = ProfileBuilder::typical().build();
        const TempProfile profile(bytes);

        const Run result = run(QStringList{u"--profile"_s, profile.path()} + arguments);
        // Code 2 marks a mistaken command line, as against 1 for a file that cannot be read or
        // written. The message goes to the error stream and standard output stays empty, so a
        // program that reads the output is not handed a message as data.
        QCOMPARE(result.exitCode, 2);
        QVERIFY(!result.err.isEmpty());
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(profile.read(), bytes);
        QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));
    }

    // With --language Russian no message of the tool is left in English.
    void russianMessages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withProfile");
        // withProfile is false for the rows that must run without --profile: help, which needs
        // none, and the two that are to find no profile in the empty home. The other rows get one
        // from russianMessages().
        const auto row = [](const char* name, const QStringList& arguments, bool withProfile = true) {
            QTest::newRow(name) << arguments << withProfile;
        };
        row("show, with a hint", {u"show"_s});
        row("dry run", {u"--dry-run"_s, u"achieve"_s, u"1"_s, u"8"_s});
        row("edit and backup", {u"achieve"_s, u"1"_s});
        row("counter below 0", {u"set-value"_s, u"9"_s, u"--"_s, u"-7"_s});
        row("a flag of 2", {u"unachieve"_s, u"40"_s});
        row("nothing to change", {u"achieve"_s, u"8"_s});
        row("value out of range", {u"set-value"_s, u"8"_s, u"--"_s, u"2147483648"_s});
        row("not an ID", {u"achieve"_s, u"46"_s});
        row("the unused 24", {u"achieve"_s, u"24"_s});
        row("no counter", {u"set-value"_s, u"0"_s, u"5"_s});
        row("unknown command", {u"frobnicate"_s});
        row("unknown option", {u"show"_s, u"--bogus"_s});
        row("option that does not go", {u"show"_s, u"--dry-run"_s});
        row("option twice", {u"show"_s, u"--json"_s, u"--json"_s});
        row("no command", {});
        row("no IDs", {u"achieve"_s});
        row("IDs and --all", {u"achieve"_s, u"--all"_s, u"3"_s});
        row("set-value without VALUE", {u"set-value"_s, u"8"_s});
        row("--from neither copy", {u"restore"_s, u"--from"_s, u"journal"_s});
        row("restore without a backup", {u"restore"_s});
        row("apply without SOURCE", {u"apply"_s});
        row("apply of a missing file", {u"apply"_s, u"nowhere.json"_s});
        row("help", {u"--help"_s}, false);
        row("help, the Windows way", {u"/?"_s}, false);
        row("a value for a switch", {u"show"_s, u"--json=1"_s});
        row("locate finds none", {u"locate"_s}, false);
        row("show finds none", {u"show"_s}, false);
    }

    void russianMessages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withProfile);
        ProfileBuilder builder = ProfileBuilder::typical();
        builder.flags[40] = 2;
        const TempProfile profile(builder.build());
        QStringList given{u"--language"_s, u"Russian"_s};
        if (withProfile)
            given << u"--profile"_s << profile.path();
        const Run result = run(given + arguments);
        // An empty output holds no English words and would pass the search below, so silence has
        // to be ruled out first.
        QVERIFY(!(result.out + result.err).isEmpty());

        const QStringList failures = englishIn(result.out + result.err, profile);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    // A value the profile cannot hold is named with the range a player can type.
    void valueOutOfRange()
    {
        const TempProfile profile(ProfileBuilder::typical().build());
        // Each value breaks the rule in its own way: 2147483648 is a whole number one past the
        // end, and 1.5 lies in the range but is not whole. Both get the same message, which quotes
        // the value as typed.
        for (const QString& value : {u"2147483648"_s, u"1.5"_s}) {
            const Run result = run({u"--profile"_s, profile.path(), u"set-value"_s, u"8"_s, u"--"_s, value});
            QCOMPARE(result.exitCode, 2);
            QVERIFY2(
                result.err.contains("'" + value.toUtf8() + "' is not a whole number from -2147483648 to 2147483647"),
                result.err.constData());
        }
    }

    // An option's value is the word after it, unless that word is an option or missing; an
    // option given twice has no one value. "@P" stands for the profile.
    void optionValues_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const auto row = [](const char* name, const QStringList& arguments) { QTest::newRow(name) << arguments; };
        row("trailing --profile", {u"achieve"_s, u"1"_s, u"--profile"_s});
        row("--profile before --", {u"achieve"_s, u"--profile"_s, u"--"_s, u"1"_s});
        row("--profile takes an option", {u"--profile"_s, u"--dry-run"_s, u"achieve"_s, u"1"_s});
        row("trailing --language", {u"--profile"_s, u"@P"_s, u"achieve"_s, u"1"_s, u"--language"_s});
        row("--language takes an option",
            {u"--profile"_s, u"@P"_s, u"--language"_s, u"--force"_s, u"achieve"_s, u"1"_s});
        // An equals sign with nothing after it gives an empty value, which is refused, unlike an
        // unknown name such as "Klingon", which falls back to English.
        row("empty --language", {u"--profile"_s, u"@P"_s, u"--language="_s, u"achieve"_s, u"1"_s});
        row("--profile twice", {u"--profile"_s, u"@P"_s, u"achieve"_s, u"1"_s, u"--profile"_s, u"@P"_s});
        row("--profile twice, once with =", {u"--profile=@P"_s, u"--profile"_s, u"@P"_s, u"achieve"_s, u"1"_s});
        row("--language twice", {u"--profile"_s, u"@P"_s, u"--language"_s, u"English"_s, u"--language"_s, u"Russian"_s,
                                 u"achieve"_s, u"1"_s});
        row("--force twice", {u"--profile"_s, u"@P"_s, u"achieve"_s, u"1"_s, u"--force"_s, u"--force"_s});
    }

    void optionValues()
    {
        QFETCH(QStringList, arguments);
        const QByteArray bytes = ProfileBuilder::typical().build();
        const TempProfile profile(bytes);
        // "@P" is replaced inside a word too, which the row with "--profile=@P" needs.
        for (QString& argument : arguments)
            argument.replace(u"@P"_s, profile.path());

        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("--"));
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(profile.read(), bytes);
        QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));
        // No option was taken for a file name.
        QCOMPARE(QDir(m_work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QByteArray damaged = ProfileBuilder::typical().build();
        // Cuts the file two bytes into the flag of achievement 30. A flag takes 4 bytes, so this
        // one is half there. The beginning of the file is whole and still reads as a profile, so
        // the message differs from the one for "not a profile".
        damaged.truncate(ProfileBuilder::typical().flagPos(30) + 2);
        QTest::newRow("missing") << QByteArray() << false << u"Can't open file '%1' for reading."_s;
        // The length is given because the text holds a zero byte, at which a QByteArray made from
        // the pointer alone would end.
        QTest::newRow("not a profile") << QByteArray("hello\0world", 11) << true
                                       << u"'%1' is not a Mass Effect profile, or it is damaged."_s;
        QTest::newRow("damaged") << damaged << true << u"Unknown error. Cant load file!"_s;
    }

    void loadFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        const TempProfile profile(bytes);
        if (!exists)
            QVERIFY(QFile::remove(profile.path()));

        for (const QStringList& command : {QStringList{u"show"_s}, QStringList{u"achieve"_s, u"1"_s}}) {
            const Run result =
                run(QStringList{u"--language"_s, u"English"_s, u"--profile"_s, profile.path()} + command);
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(QString::fromUtf8(result.err)
                         .contains(QString(message).replace(u"%1"_s, QDir::toNativeSeparators(profile.path()))),
                     result.err.constData());
        }
        // After a failed edit a file that was not there must still not be there, and a damaged one
        // must keep its bytes: the tool neither creates nor repairs a profile here.
        QCOMPARE(QFile::exists(profile.path()), exists);
        if (exists)
            QCOMPARE(profile.read(), bytes);
        QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));
    }

    // A save of achievement 1 cut short after its journal: the next run finishes it and says so
    // before its own output. A journal of another size is another file's: left, told, not used.
    void saveCutShortIsFinishedAndTold_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("this profile's journal") << false;
        QTest::newRow("another file's journal") << true;
    }

    void saveCutShortIsFinishedAndTold()
    {
        QFETCH(bool, foreign);
        ProfileBuilder builder = ProfileBuilder::typical();
        const QByteArray before = builder.build();
        builder.flags[1] = 1;
        const QByteArray after = builder.build();
        const TempProfile profile(before);
        // `before` and `after` differ only in flag 1, and the profile on disk still holds
        // `before`, as if the save had stopped right after writing its journal. Adding 1 to the
        // journal's size makes it describe a file one byte longer than this one, so it must not be
        // used.
        SaveJournal journal = journalOf(before, after);
        if (foreign)
            journal.size += 1;
        QVERIFY(journal.writeAt(SaveJournal::pathOf(profile.path())));

        const Run result = run({u"--language"_s, u"English"_s, u"--profile"_s, profile.path(), u"show"_s});
        // Code 0 in both cases: a foreign journal stands in the way of a save, but show only has
        // to read.
        QCOMPARE(result.exitCode, 0);
        const QString shown = QDir::toNativeSeparators(foreign ? SaveJournal::pathOf(profile.path()) : profile.path());
        const QString told = foreign ? u"orvane-profile: '%1' is left over from a save of another file and was not "
                                       u"used. Move it away to save this profile.\n"_s
                                     : u"orvane-profile: A save of '%1' was cut short; it has now been completed.\n"_s;
        QCOMPARE(QString::fromUtf8(result.err), told.arg(shown));
        QCOMPARE(profile.read(), foreign ? before : after);
        QCOMPARE(QFile::exists(SaveJournal::pathOf(profile.path())), foreign);
    }

    void backupFailure()
    {
        const ProfileBuilder builder = ProfileBuilder::typical();
        const TempProfile profile(builder.build());
        // A folder in the backup's place cannot be replaced by the copy.
        QVERIFY(QDir().mkdir(SideCopies::backupPath(profile.path())));
        const QStringList arguments{u"--language"_s, u"English"_s, u"--profile"_s,
                                    profile.path(),  u"achieve"_s, u"1"_s};

        // No terminal to answer the question: the tool says why it stops and how to go on, and asks nothing.
        Run result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("backup of the profile could not be made"), result.err.constData());
        QVERIFY(result.err.contains("--force"));
        QVERIFY(!result.err.contains("Continue?"));
        QCOMPARE(profile.read(), builder.build());

        result = run(arguments + QStringList{u"--force"_s});
        QCOMPARE(result.exitCode, 0);
        // No "backup:" line follows, in contrast to editReport(), since no backup was made: the
        // folder still stands in its place.
        QCOMPARE(result.out, QByteArray("Medal of Heroism: achieved\n"));
        QCOMPARE(profile.read(), savedBytes(builder, {{1, 1}}, {}));
    }

    // On a terminal the tool asks, in its language, and takes that language's answers.
    void backupQuestion_data()
    {
        QTest::addColumn<QString>("language");
        // The texts are kept as bytes because they go to the pseudo-terminal as they are, in
        // UTF-8. The newline belongs to the answer: by default a terminal hands over a line once
        // it is complete.
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("English, yes") << u"English"_s << QByteArray("yes\n") << true;
        QTest::newRow("English, the Russian yes") << u"English"_s << QByteArray("да\n") << false;
        QTest::newRow("Russian, Да") << u"Russian"_s << QByteArray("Да\n") << true;
        QTest::newRow("Russian, нет") << u"Russian"_s << QByteArray("нет\n") << false;
    }

    void backupQuestion()
    {
#ifndef Q_OS_LINUX
        QSKIP("the terminal is a Linux pseudo-terminal");
#else
        QFETCH(QString, language);
        QFETCH(QByteArray, typed);
        QFETCH(bool, saved);
        const ProfileBuilder builder = ProfileBuilder::typical();
        const TempProfile profile(builder.build());
        // A folder in the backup's place cannot be replaced by the copy.
        QVERIFY(QDir().mkdir(SideCopies::backupPath(profile.path())));

        const Run result =
            run({u"--language"_s, language, u"--profile"_s, profile.path(), u"achieve"_s, u"1"_s}, -1, &typed);
        QCOMPARE(result.exitCode, saved ? 0 : 1);
        QCOMPARE(profile.read(), saved ? savedBytes(builder, {{1, 1}}, {}) : builder.build());
        // The escaped bytes are д and Н in UTF-8. The capital letter marks the answer that a plain
        // Enter gives, which is no, and the space at the end keeps the typed answer apart from the
        // question.
        QVERIFY2(result.err.contains(language == u"Russian"_s ? "? [\xd0\xb4/\xd0\x9d] " : "? [y/N] "),
                 result.err.constData());
        if (language == u"Russian"_s) {
            const QStringList failures = englishIn(result.out + result.err, profile);
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        }
#endif
    }

    void refusesToSaveWhileGameRuns()
    {
#ifdef Q_OS_WIN
        QSKIP("the stand-in is a Unix program");
#endif
        const ProfileBuilder builder = ProfileBuilder::typical();
        const TempProfile profile(builder.build());
        const QString standIn = m_home->filePath(u"MassEffect.exe"_s);
        QVERIFY(QFile::link(QStandardPaths::findExecutable(u"sleep"_s), standIn));
        QProcess game;
        game.start(standIn, {u"30"_s});
        QVERIFY(game.waitForStarted());
        const QStringList arguments{u"--profile"_s, profile.path(), u"achieve"_s, u"1"_s};

        Run result = run(arguments);
        QCOMPARE(result.exitCode, 1);
        // Another stand-in on the machine may be the one named.
        QVERIFY2(result.err.contains("the game is running (process ") && result.err.contains("--force"),
                 result.err.constData());
        QCOMPARE(profile.read(), builder.build());
        QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));

        result = run(arguments + QStringList{u"--dry-run"_s});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.startsWith("Medal of Heroism: achieved\ndry run: "), result.out.constData());

        result = run(arguments + QStringList{u"--force"_s});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(profile.read(), savedBytes(builder, {{1, 1}}, {}));
        game.kill();
        game.waitForFinished();
    }

    void defaultProfileAndLocate()
    {
        const auto place = [this](const QString& folder) {
            const QString path = m_home->filePath(folder + u"/BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(ProfileBuilder::typical().build());
            return QFileInfo(path).canonicalFilePath();
        };
        // With no profile, every place looked in is named.
        const Run none = run({u"locate"_s});
        QCOMPARE(none.exitCode, 1);
        QVERIFY2(none.err.contains("Places searched:"), none.err.constData());
        QVERIFY2(none.err.contains(
                     QDir::toNativeSeparators(m_home->filePath(u"Documents/BioWare/Mass Effect/Save"_s)).toUtf8()),
                 none.err.constData());
        QCOMPARE(run({u"show"_s}).exitCode, 1);
        // --verbose names every place looked at, and what it holds, also where none holds a profile.
        const Run noneVerbose = run({u"locate"_s, u"--verbose"_s});
        QCOMPARE(noneVerbose.exitCode, 1);
        QVERIFY2(noneVerbose.out.startsWith("Places searched:\n  "), noneVerbose.out.constData());
        QVERIFY2(noneVerbose.out.contains(": no such folder\n"), noneVerbose.out.constData());

#ifdef Q_OS_WIN
        // Windows looks in the registry's documents folder only, and names it with backslashes.
        place(u".wine/drive_c/users/deck/Documents"_s);
        const QString documents = QDir::toNativeSeparators(place(u"Documents"_s));
        checkLocateForms({{ documents, u"Documents"_s }});
        const Run shown = run({u"show"_s, u"--json"_s});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(shown.out).object().value(u"profile"_s).toString(), documents);
        const Run achieved = run({u"achieve"_s, u"1"_s});
        QVERIFY2(achieved.exitCode == 0, achieved.err.constData());
        QVERIFY(QFile::exists(SideCopies::backupPath(documents)));
#else
        const QString proton = place(u".local/share/Steam/steamapps/compatdata/17460/pfx/drive_c/users/steamuser/"
                                     u"My Documents"_s);
        const QString wine = place(u".wine/drive_c/users/deck/Documents"_s);
        const QString documents = place(u"Documents"_s);
        const QString steam = QFileInfo(m_home->filePath(u".local/share/Steam"_s)).canonicalFilePath();
        const QString prefix = QFileInfo(m_home->filePath(u".wine"_s)).canonicalFilePath();
        checkLocateForms({{documents, u"Documents"_s},
                          {proton, u"Steam library %1, Proton prefix 17460"_s.arg(steam)},
                          {wine, u"Wine prefix %1"_s.arg(prefix)}});
        // After the profiles, each place: each Steam installation, each of its libraries and
        // whether it holds the game's prefix, the Wine prefix, and each save folder.
        const Run verbose = run({u"locate"_s, u"--verbose"_s});
        QCOMPARE(verbose.exitCode, 0);
        const QString text = QString::fromUtf8(verbose.out);
        for (const QString& line :
             {u"\n  Steam "_s + m_home->filePath(u".local/share/Steam"_s) + u": found\n"_s,
              u"\n    Steam library "_s + steam + u": holds the game's Proton prefix 17460\n"_s,
              u"\n      "_s + QFileInfo(proton).path() + u": a profile is there\n"_s,
              u"\n  Flatpak's Steam "_s + m_home->filePath(u".var/app/com.valvesoftware.Steam/data/Steam"_s) +
                  u": not there\n"_s,
              u"\n  Wine prefix "_s + prefix + u": found\n"_s,
              u"\n    "_s + QFileInfo(wine).path() + u": a profile is there\n"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u" in "_s + text));

        QVERIFY(QFile::remove(documents));
        const Run shown = run({u"show"_s, u"--json"_s});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(shown.out).object().value(u"profile"_s).toString(), proton);
        QCOMPARE(run({u"achieve"_s, u"1"_s}).exitCode, 0);
        QVERIFY(QFile::exists(SideCopies::backupPath(proton)));
#endif
    }

    // The search passes over a library list too large to be one, and the tool says so. Steam
    // libraries are searched on Linux only.
    void oversizedLibraryListIsNoted()
    {
#ifndef Q_OS_LINUX
        QSKIP("Steam libraries are searched on Linux only");
#endif
        const QString vdf = m_home->filePath(u".local/share/Steam/steamapps/libraryfolders.vdf"_s);
        QVERIFY(QDir().mkpath(QFileInfo(vdf).path()));
        QVERIFY(QFile(vdf).open(QIODevice::WriteOnly));
        QVERIFY(QFile::resize(vdf, 2 * 1024 * 1024));

        const Run located = run({u"locate"_s});
        QCOMPARE(located.exitCode, 1);
        QVERIFY2(QString::fromUtf8(located.err).contains(QFileInfo(vdf).canonicalFilePath() + u" is larger than"_s),
                 located.err.constData());
    }

#ifdef Q_OS_LINUX
    // FIFOs without a writer at every file the search reads hold up neither the search nor a
    // command that needs the default profile.
    void fifosInTheSearch()
    {
        const QString vdf = u"/steamapps/libraryfolders.vdf"_s;
        for (const QString& fifo : {u".config/user-dirs.dirs"_s, u".steam/steam"_s + vdf, u".local/share/Steam"_s + vdf,
                                    u".var/app/com.valvesoftware.Steam/data/Steam"_s + vdf}) {
            QVERIFY(QDir().mkpath(QFileInfo(m_home->filePath(fifo)).path()));
            QCOMPARE(::mkfifo(QFile::encodeName(m_home->filePath(fifo)).constData(), 0600), 0);
        }
        const int timeoutMs = 20000;
        QCOMPARE(run({u"locate"_s}, timeoutMs).exitCode, 1);
        const ProfileBuilder builder = ProfileBuilder::typical();
        const QString profile = m_home->filePath(u"Documents/BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s);
        QVERIFY(QDir().mkpath(QFileInfo(profile).path()));
        TempProfile::writeFile(profile, builder.build());
        QCOMPARE(run({u"locate"_s}, timeoutMs).out, QFileInfo(profile).canonicalFilePath().toUtf8() + '\n');
        QCOMPARE(run({u"show"_s}, timeoutMs).exitCode, 0);
        QCOMPARE(run({u"achieve"_s, u"1"_s}, timeoutMs).exitCode, 0);
        QCOMPARE(TempProfile::readFile(profile), savedBytes(builder, {{ 1, 1 }}, {}));
    }

    // Two profiles whose names Qt reads alike: "P\xff" is no UTF-8 and would be decoded to
    // "P\ufffd", the name of the other. The tool refuses the first by its name and edits neither.
    void fileNameThatIsNoUtf8_data()
    {
        // `command` is shell text: $d is the folder, and printf turns the octal 377 into the byte
        // 0xFF. Code 1 is for a file that was not opened, 2 for an argument that is no ID.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("message"); // after the folder; empty: none of the names
        QTest::addColumn<int>("exitCode");
        QTest::newRow("--profile") << u"--profile \"$d/P$(printf '\\377').MassEffectProfile\" achieve 3"_s
                                   << QByteArray(
                                          "/P\\xff.MassEffectProfile' was not opened: its name is not valid UTF-8")
                                   << 1;
        QTest::newRow("apply")
            << u"--profile \"$d/Profile.MassEffectProfile\" apply \"$d/P$(printf '\\377').MassEffectProfile\""_s
            << QByteArray("/P\\xff.MassEffectProfile' was not opened: its name is not valid UTF-8") << 1;
        // Not a path: the message quotes it as text, without the mark such a name carries inside.
        QTest::newRow("an ID") << u"--profile \"$d/Profile.MassEffectProfile\" achieve \"$(printf '\\377')\""_s
                               << QByteArray() << 2;
    }

    void fileNameThatIsNoUtf8()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, message);
        QFETCH(int, exitCode);
        const QByteArray folder = QFile::encodeName(m_home->path()) + "/names";
        QVERIFY(RawFiles::makeFolder(folder));
        const RawFiles::TreeRemover remover(folder);
        const QByteArray before = ProfileBuilder::typical().build();
        const QByteArray other = otherState(true).build();
        // The second name is what decoding the first would give: the bytes ef bf bd are U+FFFD,
        // the character put in place of a byte that is no UTF-8. With both files present, a tool
        // that opened the decoded name would find a real profile there rather than fail.
        for (const char* name : {"/P\xff.MassEffectProfile", "/P\xef\xbf\xbd.MassEffectProfile"})
            QVERIFY(RawFiles::write(folder + name, other));
        QVERIFY(RawFiles::write(folder + "/Profile.MassEffectProfile", before));
        // With `sh -c`, the first argument after the script is $0, here the tool, and the next is
        // $1, here the folder. exec puts the tool in place of the shell, so the exit code and
        // error text read below are its own.
        QProcess shell;
        shell.setWorkingDirectory(m_work->path());
        // QProcess hands over arguments as UTF-8; printf makes the byte 0xFF in the shell.
        shell.start(u"sh"_s, {u"-c"_s, u"d=\"$1\"; exec \"$0\" --language English "_s + command,
                              QString::fromUtf8(ORVANE_PROFILE_TOOL), QFile::decodeName(folder)});
        QVERIFY(shell.waitForFinished(-1));
        const QByteArray err = shell.readAllStandardError();
        QCOMPARE(shell.exitCode(), exitCode);
        // With an empty message the row is the one about the ID: the byte must appear as the four
        // characters \xff. In the other rows the folder comes before the expected text, compared
        // as bytes.
        QVERIFY2(message.isEmpty() ? err.contains("'\\xff' is not") : err.contains(folder + message), err.constData());
        QVERIFY(!err.contains('\0'));
        QCOMPARE(RawFiles::read(folder + "/P\xff.MassEffectProfile"), other);
        QCOMPARE(RawFiles::read(folder + "/P\xef\xbf\xbd.MassEffectProfile"), other);
        QCOMPARE(RawFiles::read(folder + "/Profile.MassEffectProfile"), before);
    }

    // A folder named in Latin-1 on a UTF-8 system: its name is bytes that are no UTF-8.
    void folderNameThatIsNoUtf8()
    {
        const ProfileBuilder builder = ProfileBuilder::typical();
        // \xe9 is é in Latin-1. In UTF-8 that byte opens a sequence of three, and no such sequence
        // follows, so the name cannot be decoded. In the script the same byte is octal 351.
        const QByteArray folder = QFile::encodeName(m_home->path()) + "/caf\xe9";
        QVERIFY(RawFiles::makeFolder(folder));
        const RawFiles::TreeRemover remover(folder);
        // The profile is moved into place by the shell, which takes the name as bytes.
        const TempProfile staged(builder.build());
        QProcess shell;
        shell.setWorkingDirectory(m_work->path());
        // QProcess hands over arguments as UTF-8; printf makes the byte 0xE9 in the shell.
        shell.start(u"sh"_s, {u"-c"_s,
                              u"d=\"$(printf '%s/caf\\351' \"$1\")\" && mv \"$2\" \"$d/Profile.MassEffectProfile\" && "
                              u"exec \"$0\" --language English --profile \"$d/Profile.MassEffectProfile\" achieve 1"_s,
                              QString::fromUtf8(ORVANE_PROFILE_TOOL), m_home->path(), staged.path()});
        QVERIFY(shell.waitForFinished(-1));
        const QByteArray err = shell.readAllStandardError();
        QVERIFY2(shell.exitCode() == 0, err.constData());
        // The report shows the folder's last letter as ef bf bd, the UTF-8 form of U+FFFD, while
        // the two reads below use the real byte e9. Only the display loses the name; the save and
        // its backup must land in the folder itself.
        QCOMPARE(shell.readAllStandardOutput(), QByteArray("Medal of Heroism: achieved\nbackup: ") +
                                                    m_home->path().toUtf8() +
                                                    "/caf\xef\xbf\xbd/Profile.MassEffectProfile.backup\n");

        QCOMPARE(RawFiles::read(folder + "/Profile.MassEffectProfile"), savedBytes(builder, {{ 1, 1 }}, {}));
        QCOMPARE(RawFiles::read(folder + "/Profile.MassEffectProfile.backup"), builder.build());
    }
#endif

    void versionAndHelp()
    {
        const Run version = run({u"--version"_s});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("orvane-profile 1.0.1.1\n"));
        const Run help = run({u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: orvane-profile [options] COMMAND [ARGS]"));
        QVERIFY(help.out.contains("set-value ID VALUE"));
        // help2man makes the manual page of these sections.
        QVERIFY(help.out.contains("\n\nOptions:\n  -"));
        QVERIFY(help.out.contains("-h, --help "));
        QVERIFY(help.out.contains("\n  --profile <PATH>   The profile to work on"));
        QVERIFY(help.out.contains("\n\nArguments:\n  COMMAND "));
        // Each language's help fits a terminal of 80 columns.
        for (const QString& language : {u"English"_s, u"Russian"_s}) {
            const Run translated = run({u"--language"_s, language, u"--help"_s});
            QCOMPARE(translated.exitCode, 0);
            for (const QByteArray& line : translated.out.split('\n'))
                QVERIFY2(QString::fromUtf8(line).size() < 80, line.constData());
        }
        // The Windows habits, on every system, also after a command; a "/?" given as a value stays
        // a value.
        for (const QStringList& arguments : {QStringList{u"/?"_s}, QStringList{u"show"_s, u"/?"_s},
                                             QStringList{u"-?"_s}, QStringList{u"show"_s, u"-?"_s}}) {
            const Run asked = run(arguments);
            QCOMPARE(asked.exitCode, 0);
            QCOMPARE(asked.out, help.out);
        }
        const Run named = run({u"--profile"_s, u"/?"_s, u"show"_s});
        QCOMPARE(named.exitCode, 1);
        QVERIFY(named.out.isEmpty());
    }

    // Every text of the tool in every language spells a placeholder as the help does: a word in
    // capitals is one the help shows (or JSON), never a translation of one. The help's are the
    // capitals of what the bash completion reads, and those of the usage line.
    void textsSpellPlaceholdersAsTheHelp()
    {
        static const QRegularExpression capitals(u"\\b\\p{Lu}[\\p{Lu}\\d]+\\b"_s,
                                                 QRegularExpression::UseUnicodePropertiesOption);
        const Run listed = run({u"--list-commands"_s});
        QCOMPARE(listed.exitCode, 0);
        QStringList shown{u"COMMAND"_s, u"ARGS"_s, u"JSON"_s};
        for (const QRegularExpressionMatch& match : capitals.globalMatch(QString::fromUtf8(listed.out)))
            shown.append(match.captured());
        QVERIFY(shown.contains(u"PATH"_s) && shown.contains(u"SOURCE"_s));

        QStringList failures;
        for (const QString& language : LanguageFile::languages()) {
            for (const auto& [key, value] : LanguageFile::keyedValues(language)) {
                if (!key.startsWith(u"TOOL_"_s) && !key.startsWith(u"USAGE_"_s) && !key.startsWith(u"HELP_"_s))
                    continue;
                for (const QRegularExpressionMatch& match : capitals.globalMatch(value)) {
                    if (!shown.contains(match.captured()))
                        failures.append(u"%1 %2: %3"_s.arg(language, key, match.captured()));
                }
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

        // The hint to name a profile spells the option as the help does.
        const Run none = run({u"--language"_s, u"Russian"_s, u"show"_s});
        QCOMPARE(none.exitCode, 1);
        QVERIFY2(none.err.contains(" --profile <PATH>."), none.err.constData());
        QVERIFY(run({u"--help"_s}).out.contains("  --profile <PATH> "));
    }

    // A command line without a command is answered with the help, in the language asked for, on
    // standard error as a usage error.
    void noCommandPrintsTheHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language");
        QTest::newRow("nothing") << QStringList{} << u"English"_s;
        QTest::newRow("a profile only") << QStringList{u"--profile"_s, u"x"_s} << u"English"_s;
        QTest::newRow("a language only") << QStringList{u"--language"_s, u"Russian"_s} << u"Russian"_s;
        QTest::newRow("options after the end of options") << QStringList{u"--"_s} << u"English"_s;
    }

    void noCommandPrintsTheHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        const Run help = run({u"--language"_s, language, u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        const Run bare = run(arguments);
        QCOMPARE(bare.exitCode, 2);
        QCOMPARE(bare.out, QByteArray());
        QCOMPARE(bare.err, help.out);
    }

    // restore and apply take the flags and counters of another file through the same save.
    void transfers_data()
    {
        // "backup" and "original" are endings added to the profile's path, while "source" is a
        // file of its own in the home folder, whose path replaces the word SOURCE in the
        // arguments. With a dump, `bytes` is not what reaches that file: it gets the JSON the tool
        // prints for them.
        QTest::addColumn<QString>("file"); // where `bytes` go: "backup", "original" or "source"
        QTest::addColumn<QByteArray>("bytes");
        // The source is what show --json printed for `bytes`, in this encoding; empty: no dump.
        QTest::addColumn<QString>("dump");
        QTest::addColumn<QStringList>("arguments");
        // `same` has the preamble of the profile under test and so passes as a copy of it;
        // `another` does not. restore refuses the second kind, as "backup of another profile" in
        // transferRefused_data() checks, while apply takes it.
        const QByteArray same = otherState(false).build();
        const QByteArray another = otherState(true).build();

        QTest::newRow("restore") << u"backup"_s << same << QString() << QStringList{u"restore"_s};
        QTest::newRow("restore --from backup")
            << u"backup"_s << same << QString() << QStringList{u"restore"_s, u"--from"_s, u"backup"_s};
        QTest::newRow("restore --from original")
            << u"original"_s << same << QString() << QStringList{u"restore"_s, u"--from"_s, u"original"_s};
        QTest::newRow("restore --dry-run") << u"original"_s << same << QString()
                                           << QStringList{u"--dry-run"_s, u"restore"_s, u"--from"_s, u"original"_s};
        QTest::newRow("apply another player's profile")
            << u"source"_s << another << QString() << QStringList{u"apply"_s, u"--replace"_s, u"SOURCE"_s};
        QTest::newRow("apply a dump") << u"source"_s << another << u"UTF-8"_s
                                      << QStringList{u"apply"_s, u"SOURCE"_s, u"--replace"_s};
        QTest::newRow("apply a dump --dry-run") << u"source"_s << another << u"UTF-8"_s
                                                << QStringList{u"apply"_s, u"SOURCE"_s, u"--dry-run"_s, u"--replace"_s};
        // What Windows PowerShell's `>` and Notepad write.
        QTest::newRow("apply a dump with a byte-order mark")
            << u"source"_s << another << u"UTF-8 with BOM"_s << QStringList{u"apply"_s, u"SOURCE"_s, u"--replace"_s};
        QTest::newRow("apply a dump in UTF-16")
            << u"source"_s << another << u"UTF-16LE"_s << QStringList{u"apply"_s, u"SOURCE"_s, u"--replace"_s};
        QTest::newRow("apply a dump in UTF-16, big end first")
            << u"source"_s << another << u"UTF-16BE"_s << QStringList{u"apply"_s, u"SOURCE"_s, u"--replace"_s};
    }

    void transfers()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, dump);
        QFETCH(QStringList, arguments);
        const bool dryRun = arguments.contains(u"--dry-run"_s);
        const QByteArray before = ProfileBuilder::typical().build();
        const TempProfile profile(before);
        QString path = profile.path() + u'.' + file;
        if (file == u"source"_s)
            path = m_home->filePath(!dump.isEmpty() ? u"dump.json"_s : u"Other.MassEffectProfile"_s);
        QByteArray written = bytes;
        if (!dump.isEmpty()) {
            const TempProfile source(bytes);
            const QString json = QString::fromUtf8(run({u"--profile"_s, source.path(), u"show"_s, u"--json"_s}).out);
            QStringEncoder encoder(dump == u"UTF-16LE"_s   ? QStringEncoder::Utf16LE
                                   : dump == u"UTF-16BE"_s ? QStringEncoder::Utf16BE
                                                           : QStringEncoder::Utf8,
                                   dump == u"UTF-8"_s ? QStringEncoder::Flag::Default : QStringEncoder::Flag::WriteBom);
            written = encoder.encode(json);
        }
        TempProfile::writeFile(path, written);
        arguments.replaceInStrings(u"SOURCE"_s, path);

        const Run result = run(QStringList{u"--profile"_s, profile.path()} + arguments);
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QByteArray out("Council Legion of Merit: achieved\nPistol Expert: no longer achieved\n"
                       "Shotgun Expert: counter 13 \xe2\x86\x92 150 (required 150)\n");
        if (dryRun)
            out += "dry run: nothing was written to " + QDir::toNativeSeparators(profile.path()).toUtf8() + ".\n";
        else
            out += "backup: " + QDir::toNativeSeparators(SideCopies::backupPath(profile.path())).toUtf8() + '\n';
        QCOMPARE(result.out, out);
        if (file != u"backup"_s || dryRun)
            QCOMPARE(TempProfile::readFile(path), written);
        if (dryRun) {
            QCOMPARE(profile.read(), before);
            return;
        }
        // A copy of the profile comes back byte for byte, also its counter block of Pistol Expert,
        // whose achieved field says 1 while the flag says 0.
        QCOMPARE(profile.read(), file == u"source"_s ? otherStateSaved() : written);
        // The save kept the state it replaced, also in place of the backup it restored.
        QCOMPARE(TempProfile::readFile(SideCopies::backupPath(profile.path())), before);
    }

    // Without --replace, apply ticks what the source has achieved and raises counters, and unticks
    // and lowers nothing: the source's 8 is not achieved, which the profile keeps.
    void applyAddsWhatIsMissing()
    {
        const TempProfile profile(ProfileBuilder::typical().build());
        const QString path = m_home->filePath(u"Other.MassEffectProfile"_s);
        TempProfile::writeFile(path, otherState(true).build());

        const Run result = run({u"--profile"_s, profile.path(), u"apply"_s, path});
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out,
                 "Council Legion of Merit: achieved\nShotgun Expert: counter 13 \u2192 150 (required 150)\nbackup: " +
                     QDir::toNativeSeparators(SideCopies::backupPath(profile.path())).toUtf8() + '\n');
        // Achievement 8 is not among the expected flags, so it keeps the 1 it has in typical(). In
        // transfers() the same source with --replace takes it to 0; the two tests together pin
        // down what the option changes.
        QCOMPARE(profile.read(), savedBytes(ProfileBuilder::typical(), {{3, 1}}, {{9, 150}}));
    }

    // The profile as it was before the first save comes back after any number of saves.
    void restoreOriginalAfterSaves()
    {
        // Pistol Expert (8) is achieved while its counter block says it is not; the first save makes
        // the block agree.
        ProfileBuilder builder = ProfileBuilder::typical();
        builder.counters[0].blockIsSet = 0;
        const TempProfile profile(builder.build());
        const QStringList tool{u"--profile"_s, profile.path()};
        // Three saves, so the backup alone no longer holds the first state: after the last one it
        // has the state left by set-value. The .original copy is what leads back to the beginning.
        for (const QStringList& edit : {QStringList{u"achieve"_s, u"1"_s}, QStringList{u"set-value"_s, u"9"_s, u"7"_s},
                                        QStringList{u"unachieve"_s, u"--all"_s}})
            QCOMPARE(run(tool + edit).exitCode, 0);

        const Run result = run(tool + QStringList{u"restore"_s, u"--from"_s, u"original"_s});
        QCOMPARE(result.exitCode, 0);
        // Byte for byte, also the counter blocks' achieved fields that disagree with their flags.
        QVERIFY(savedBytes(builder, {}, {}) != builder.build());
        QCOMPARE(profile.read(), builder.build());
        // The original must survive the restore itself and the saves before it. The backup by
        // contrast holds what the restore replaced: the flags cleared by --all, with 24 left
        // alone, and counter 9 at 7. Flag 1 was set by the first edit and cleared again by the
        // third.
        QCOMPARE(TempProfile::readFile(profile.path() + u".original"_s), builder.build());
        QCOMPARE(TempProfile::readFile(SideCopies::backupPath(profile.path())),
                 savedBytes(builder, everyRow(0), {{9, 7}}));
    }

    // Where a save made a counter block's own achieved field agree with the flag, a restore of
    // the original puts the field back, as the window's Restore does: it is not "nothing to change".
    void restoreOfABlockFieldOnly()
    {
        ProfileBuilder builder = ProfileBuilder::typical();
        builder.counters[0].blockIsSet = 0;
        const TempProfile profile(builder.build());
        const QStringList tool{u"--language"_s, u"English"_s, u"--profile"_s, profile.path()};
        QCOMPARE(run(tool + QStringList{u"achieve"_s, u"1"_s}).exitCode, 0);
        QCOMPARE(run(tool + QStringList{u"unachieve"_s, u"1"_s}).exitCode, 0);
        QVERIFY(profile.read() != builder.build());

        // A dry run tells that it would write the block's field, and writes nothing.
        const QByteArray changed = profile.read();
        const Run dry = run(tool + QStringList{u"--dry-run"_s, u"restore"_s, u"--from"_s, u"original"_s});
        QCOMPARE(dry.exitCode, 0);
        QVERIFY2(dry.out.endsWith("dry run: nothing was written to " +
                                  QDir::toNativeSeparators(profile.path()).toUtf8() + ".\n"),
                 dry.out.constData());
        QCOMPARE(profile.read(), changed);

        const Run result = run(tool + QStringList{u"restore"_s, u"--from"_s, u"original"_s});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(!result.out.contains("nothing to change"), result.out.constData());
        QCOMPARE(profile.read(), builder.build());
    }

    // A huge file at the profile's name, or given as a source, is refused at once in the program's
    // own words; it is never read whole (a sparse file reads as zeros at disk speed).
    void hugeFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("as");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("profile, show") << u"profile"_s << qint64(200) * 1000 * 1000 * 1000 << QStringList{u"show"_s};
        QTest::newRow("profile, achieve")
            << u"profile"_s << qint64(200) * 1000 * 1000 * 1000 << QStringList{u"achieve"_s, u"1"_s};
        QTest::newRow("just above the limit")
            << u"profile"_s << qint64(64) * 1024 * 1024 + 1 << QStringList{u"achieve"_s, u"1"_s};
        QTest::newRow("dump to apply") << u"source"_s << qint64(40) * 1000 * 1000 * 1000 << QStringList{u"apply"_s};
    }

    void hugeFilesAreRefusedAtOnce()
    {
        QFETCH(QString, as);
        QFETCH(qint64, size);
        QFETCH(QStringList, command);
        const TempProfile profile(ProfileBuilder::typical().build());
        const QByteArray before = profile.read();
        const QString huge = as == u"profile"_s ? profile.path() : m_work->filePath(u"dump.json"_s);
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (as == u"source"_s)
                file.write("{\"achievements\": [");
            if (!file.resize(size))
                QSKIP("this filesystem takes no file that large");
        }
        if (as == u"source"_s)
            command.append(huge);
        QElapsedTimer timer;
        timer.start();
        const Run result = run(QStringList{u"--language"_s, u"English"_s, u"--profile"_s, profile.path()} + command);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(result.exitCode, 1);
        const QString told = QString::fromUtf8(result.err);
        QVERIFY2(told.contains(u"larger than 64 MiB"_s), qPrintable(told));
        QVERIFY2(!told.contains(u"std::"_s) && !told.contains(u"alloc"_s), qPrintable(told));
        QCOMPARE(QFileInfo(huge).size(), size);
        if (as == u"source"_s)
            QCOMPARE(profile.read(), before);
        QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));
    }

    void transferRefused_data()
    {
        QTest::addColumn<QString>("file"); // "backup", "original", "source", "fifo" or "none"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray damaged = otherState(false).build();
        // Cut inside flag 30, as in loadFailures_data(). typical() can supply the position because
        // otherState(false) keeps its preamble and so its layout.
        damaged.truncate(ProfileBuilder::typical().flagPos(30) + 2);
        // Wraps a list of achievements in the fields that show --json prints around it, so that a
        // row differs from a good dump only in the part it tests.
        const auto dump = [](const char* achievements) {
            return QByteArray(R"({"profile": "x", "language": "English", "achievements": )") + achievements + '}';
        };

        QTest::newRow("restore without a backup") << u"none"_s << QByteArray() << u"there is no"_s;
        QTest::newRow("damaged backup") << u"backup"_s << damaged << u"is damaged"_s;
        QTest::newRow("backup of another profile")
            << u"backup"_s << otherState(true).build() << u"belongs to another profile"_s;
        QTest::newRow("original not a profile")
            << u"original"_s << QByteArray("hello\0world", 11) << u"is not a Mass Effect profile"_s;
        QTest::newRow("source not a profile")
            << u"source"_s << QByteArray("[1, 2]") << u"is not a Mass Effect profile"_s;
        QTest::newRow("damaged source") << u"source"_s << damaged << u"is damaged"_s;
#ifndef Q_OS_WIN
        QTest::newRow("source is a FIFO") << u"fifo"_s << QByteArray() << u"is not a file"_s;
#endif
        QTest::newRow("broken JSON") << u"source"_s << QByteArray(R"({"achievements": [)") << u"not a dump"_s;
        QTest::newRow("unknown key") << u"source"_s << QByteArray(R"({"achievements": [], "player": 1})")
                                     << u"unknown key \"player\""_s;
        QTest::newRow("no achievements") << u"source"_s << QByteArray(R"({"profile": "x"})")
                                         << u"no \"achievements\" list"_s;
        QTest::newRow("unknown entry key")
            << u"source"_s << dump(R"([{"id": 3, "isSet": 1, "achieved": true}])") << u"unknown key \"achieved\""_s;
        // The only element has index 0 and the message calls it entry 1: entries are counted from
        // 1.
        QTest::newRow("entry not an object") << u"source"_s << dump("[3]") << u"entry 1 of"_s;
        QTest::newRow("ID 46") << u"source"_s << dump(R"([{"id": 46, "isSet": 1}])") << u"\"id\" is 46"_s;
        QTest::newRow("ID -1") << u"source"_s << dump(R"([{"id": -1, "isSet": 1}])") << u"\"id\" is -1"_s;
        QTest::newRow("ID as text") << u"source"_s << dump(R"([{"id": "8", "isSet": 1}])") << u"\"id\" is \"8\""_s;
        QTest::newRow("no ID") << u"source"_s << dump(R"([{"isSet": 1}])") << u"\"id\" is null"_s;
        QTest::newRow("ID twice") << u"source"_s << dump(R"([{"id": 8, "isSet": 1}, {"id": 8, "isSet": 0}])")
                                  << u"achievement 8 is listed twice"_s;
        QTest::newRow("isSet beyond 32 bits")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 2147483648}])") << u"\"isSet\" is 2147483648"_s;
        QTest::newRow("no isSet") << u"source"_s << dump(R"([{"id": 8}])") << u"\"isSet\" is null"_s;
        QTest::newRow("value with a fraction")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "value": 1.5}])") << u"\"value\" is 1.5"_s;
        QTest::newRow("value below 32 bits")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "value": -2147483649}])") << u"\"value\" is -2147483649"_s;
        QTest::newRow("value as text") << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "value": "150"}])")
                                       << u"\"value\" is \"150\""_s;
        QTest::newRow("counter for a flag-only achievement")
            << u"source"_s << dump(R"([{"id": 3, "isSet": 1, "value": 5}])") << u"has no counter"_s;
        // Qt keeps the last of two equal keys: the file would show one value and apply another.
        QTest::newRow("ID twice in one entry")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "id": 3}])") << u"the key \"id\" is given twice"_s;
        QTest::newRow("ID twice, spelled with an escape")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "i\u0064": 3}])") << u"the key \"id\" is given twice"_s;
        QTest::newRow("second achievements list")
            << u"source"_s
            << QByteArray(R"({"achievements": [{"id": 8, "isSet": 0}], "achievements": [{"id": 3, "isSet": 1}]})")
            << u"the key \"achievements\" is given twice"_s;
        QTest::newRow("achievement 24") << u"source"_s << dump(R"([{"id": 24, "isSet": 1}])")
                                        << u"changes achievement 24, which the game does not use"_s;
        // Fields that carry no flag or counter value are checked for their type as well; a wrong
        // one refuses the whole file, even if its list of achievements is good.
        QTest::newRow("profile not a text")
            << u"source"_s << QByteArray(R"({"profile": 7, "achievements": []})") << u"\"profile\" is 7, not a text"_s;
        QTest::newRow("language not a text")
            << u"source"_s << QByteArray(R"({"language": ["English"], "achievements": []})")
            << u"\"language\" is [\"English\"], not a text"_s;
        QTest::newRow("internal name not a text")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "internalName": 5}])")
            << u"entry 1 of \"achievements\": \"internalName\" is 5, not a text"_s;
        QTest::newRow("description not a text") << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "description": {}}])")
                                                << u"\"description\" is {}, not a text"_s;
        QTest::newRow("required value as text")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "requiredValue": "150"}])")
            << u"\"requiredValue\" is \"150\", not a 32-bit integer"_s;
        QTest::newRow("flag position with a fraction")
            << u"source"_s << dump(R"([{"id": 8, "isSet": 1, "flagOffset": 0.5}])")
            << u"\"flagOffset\" is 0.5, not a 32-bit integer"_s;
    }

    void transferRefused()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QByteArray before = ProfileBuilder::typical().build();
        const TempProfile profile(before);
        const bool apply = file == u"source"_s || file == u"fifo"_s;
        // For "none" this is the path of a backup that was not made, because the message must name
        // the file that restore looked for. A FIFO goes to the same path as a source, since both
        // are handed to apply.
        const QString path =
            apply ? m_home->filePath(u"source"_s) : profile.path() + u'.' + (file == u"none"_s ? u"backup"_s : file);
#ifndef Q_OS_WIN
        if (file == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        if (file != u"none"_s && file != u"fifo"_s)
            TempProfile::writeFile(path, bytes);
        const QStringList arguments =
            apply ? QStringList{u"apply"_s, path}
                  : QStringList{u"restore"_s, u"--from"_s, file == u"original"_s ? u"original"_s : u"backup"_s};

        const Run result = run(QStringList{u"--profile"_s, profile.path()} + arguments);
        QCOMPARE(result.exitCode, 1);
        const QString err = QString::fromUtf8(result.err);
        QVERIFY2(err.contains(u"'%1'"_s.arg(path)) && err.contains(message) && err.contains(u"nothing written"_s),
                 result.err.constData());
        QCOMPARE(profile.read(), before);
        // In the "backup" rows the file there is the test's own and is compared below. In the
        // others a backup would mean that the tool got as far as a save before it refused.
        if (file != u"backup"_s)
            QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));
        if (file != u"none"_s && file != u"fifo"_s)
            QCOMPARE(TempProfile::readFile(path), bytes);
    }

    // A save cut short on a profile that cannot be written now (here: a read-only file): show
    // shows what is there but says it may be half written and fails; an edit refuses with that
    // reason.
    void saveCutShortThatCannotBeCompleted()
    {
        ORVANE_RUN_UNPRIVILEGED(QString::fromUtf8(ORVANE_PROFILE_TOOL));
        const ProfileBuilder builder = ProfileBuilder::typical();
        const QByteArray before = builder.build();
        QByteArray after = before;
        ProfileBuilder::patchInt32(after, builder.flagPos(9), 1);
        SaveJournal journal;
        journal.size = before.size();
        SaveJournal::Change change;
        change.position = builder.flagPos(9);
        std::copy_n(before.constData() + change.position, 4, change.before.begin());
        std::copy_n(after.constData() + change.position, 4, change.after.begin());
        journal.changes.push_back(change);
        journal.digestBefore = ContentDigest::of(before);
        journal.digestAfter = ContentDigest::of(after);
        TempProfile profile(before);
        QVERIFY(journal.writeAt(SaveJournal::pathOf(profile.path())));
        ReadOnlyFile readOnly(profile.path());
        QVERIFY(readOnly.refusesWrites());

        const QString reason = u"was cut short and could not be completed yet"_s;
        const Run shown = run({u"--language"_s, u"English"_s, u"--profile"_s, profile.path(), u"show"_s});
        QCOMPARE(shown.exitCode, 1);
        QVERIFY2(shown.out.contains("Medal of Heroism"), shown.out.constData());
        QVERIFY2(QString::fromUtf8(shown.err).contains(reason), shown.err.constData());

        const Run edited =
            run({u"--language"_s, u"English"_s, u"--profile"_s, profile.path(), u"achieve"_s, u"3"_s, u"--force"_s});
        QCOMPARE(edited.exitCode, 1);
        QVERIFY2(QString::fromUtf8(edited.err).contains(reason), edited.err.constData());
        QCOMPARE(profile.read(), before);

        readOnly.release();
        const Run finished = run({u"--language"_s, u"English"_s, u"--profile"_s, profile.path(), u"show"_s});
        QCOMPARE(finished.exitCode, 0);
        QCOMPARE(profile.read(), after);
    }
};

QTEST_GUILESS_MAIN(TestProfileTool)
#include "TestProfileTool.moc"
