// The Windows paths of both programs, run under Wine in a prefix of this suite's own: the
// registry's documents folder, other programs holding the profile, file names that only the
// wide-character API can reach, and the tool's text in a console window.

#include "cli/windows/ConsoleOutput.h"
#include "discovery/windows/WindowsDocumentsFolder.h"
#include "lang/LanguagePack.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "storage/SideCopies.h"
#include "support/DocumentsFolder.h"
#include "support/ProfileBuilder.h"
#include "support/ReadOnlyFile.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>
#include <type_traits>

#include <windows.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Run tool(const QStringList& arguments)
{
    return run(QString::fromUtf8(ORVANE_PROFILE_TOOL), QStringList{u"--language"_s, u"English"_s} + arguments);
}

// Another program with the profile open, for as long as it lives.
class Holder
{
public:
    Holder(const QString& path, const QString& sharing)
    {
        m_process.start(QString::fromUtf8(ORVANE_HOLD_FILE), {QDir::toNativeSeparators(path), sharing});
        m_held = m_process.waitForReadyRead(30000) && m_process.readLine().trimmed() == "held";
    }
    ~Holder()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

// A console that takes at most `limit` units a write (none: all), or refuses every write, and
// keeps what it was offered and what it took.
class RecordingConsole : public WideConsole
{
public:
    RecordingConsole(QString& shown, QList<qint64>& offered, qint64 limit)
        : m_shown(shown), m_offered(offered), m_limit(limit)
    {
    }

    qint64 show(const wchar_t* text, qint64 count) override
    {
        m_offered.append(count);
        if (m_limit < 0)
            return -1;
        const qint64 taken = m_limit == 0 ? count : std::min(count, m_limit);
        m_shown += QString::fromWCharArray(text, static_cast<qsizetype>(taken));
        return taken;
    }

private:
    QString& m_shown;
    QList<qint64>& m_offered;
    qint64 m_limit;
};

const QString ShellFolders =
    u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"_s;

} // namespace

class TestWindowsPlatform : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { LanguagePack::loadLanguage(u"English"_s); }
    void documentsFolderWindowsAnswers();
    void documentsFolderFromShellFolders();
    void otherProgramHoldsTheProfile_data();
    void otherProgramHoldsTheProfile();
    void readOnlyProfileIsLeftAlone();
    void namesOnlyTheWideApiReaches_data();
    void namesOnlyTheWideApiReaches();
    void programsCarryTheManifest_data();
    void programsCarryTheManifest();
    void consoleShowsTheText_data();
    void consoleShowsTheText();
    void consoleRefusing();
};

// The player moved Documents to a OneDrive-style folder with Cyrillic letters: Windows records the
// move under "User Shell Folders", set here with the system's own `reg add` as an expandable value,
// and leaves "Shell Folders" naming the old folder, which still holds an old profile. Both programs
// take the folder Windows answers with, where the game saves.
void TestWindowsPlatform::documentsFolderWindowsAnswers()
{
    QTemporaryDir users;
    const auto place = [&](const QString& documents, const ProfileBuilder& builder) {
        const QString profile = documents + u"/BioWare/Mass Effect/Save/Profile.MassEffectProfile"_s;
        QDir().mkpath(QFileInfo(profile).path());
        QFile file(profile);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(builder.build());
        return profile;
    };
    const QString staleDocuments = users.filePath(u"Пётр/Documents"_s);
    const QString stale = place(staleDocuments, ProfileBuilder::typical());
    ProfileBuilder moved = ProfileBuilder::typical();
    moved.flags[3] = 1;
    const QString documents = users.filePath(u"Пётр/OneDrive - Личный/Документы"_s);
    const QString profile = place(documents, moved);
    QVERIFY(!stale.isEmpty() && !profile.isEmpty());
    // The editor's pictures: with the profile found by default, named, and without it.
    QTemporaryDir shots;
    const auto shoot = [&](const QStringList& arguments, const QString& name) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ORVANE_SCREENSHOT"_s, shots.filePath(name));
        const Run editor = run(QString::fromUtf8(ORVANE_EDITOR), arguments, environment);
        return editor.exitCode == 0 ? QImage(shots.filePath(name)) : QImage();
    };
    // Wine sets up a new prefix's desktop with the first window program that runs in it, and may
    // write the shell folders again then: that happens here, before the values are set.
    QVERIFY(!shoot({QDir::toNativeSeparators(profile)}, u"first.png"_s).isNull());

    // Both keys name the old folder, then the move; the previous values come back afterwards.
    const DocumentsFolder restore(staleDocuments);
    const Run reg =
        run(u"reg"_s,
            {u"add"_s, u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders"_s, u"/v"_s,
             u"Personal"_s, u"/t"_s, u"REG_EXPAND_SZ"_s, u"/d"_s, QDir::toNativeSeparators(documents), u"/f"_s});
    QCOMPARE(reg.exitCode, 0);
    QCOMPARE(QSettings(ShellFolders, QSettings::NativeFormat).value(u"Personal"_s).toString(),
             QDir::toNativeSeparators(staleDocuments));

    const QString expected = QDir::toNativeSeparators(profile);
    const Run located = tool({u"locate"_s});
    QCOMPARE(located.exitCode, 0);
    QCOMPARE(QString::fromUtf8(located.out), expected + u'\n');
    // Where it was found, with --verbose: the moved Documents folder.
    const Run labelled = tool({u"locate"_s, u"--verbose"_s});
    QCOMPARE(labelled.exitCode, 0);
    QVERIFY2(QString::fromUtf8(labelled.out).startsWith(expected + u"\tDocuments\n"_s), labelled.out.constData());
    const Run shown = tool({u"show"_s, u"--json"_s});
    QCOMPARE(shown.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(shown.out).object().value(u"profile"_s).toString(), expected);

    // The editor started without a profile shows the same window as the editor started on it.
    const QImage byDefault = shoot({}, u"default.png"_s);
    const QImage named = shoot({expected}, u"named.png"_s);
    QVERIFY(!byDefault.isNull());
    QCOMPARE(byDefault, named);
    QVERIFY(QFile::remove(profile));
    const QImage without = shoot({}, u"without.png"_s);
    QVERIFY(!without.isNull());
    QVERIFY(without != named);
}

// Where Windows cannot answer, the "Shell Folders" entry stands in; blanks around it do not count.
void TestWindowsPlatform::documentsFolderFromShellFolders()
{
    QTemporaryDir documents;
    const DocumentsFolder restore(documents.path());
    const QString native = QDir::toNativeSeparators(documents.path());
    const Run reg =
        run(u"reg"_s, {u"add"_s, u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"_s,
                       u"/v"_s, u"Personal"_s, u"/t"_s, u"REG_SZ"_s, u"/d"_s, u" "_s + native + u"  "_s, u"/f"_s});
    QCOMPARE(reg.exitCode, 0);
    QCOMPARE(WindowsDocumentsFolder::fromShellFolders(), native);
}

void TestWindowsPlatform::otherProgramHoldsTheProfile_data()
{
    QTest::addColumn<QString>("sharing");
    QTest::newRow("held without sharing") << u"none"_s;
    QTest::newRow("read, shared for reading") << u"read"_s;
}

// Another program opens the profile after the editor loaded it. Its share mode is the lock: a
// load and a save wait for it, then name the profile as in use, and nothing is backed up or
// written.
void TestWindowsPlatform::otherProgramHoldsTheProfile()
{
    QFETCH(QString, sharing);
    const ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    AchievementTable table;
    RecordingMessages messages;
    ProfileDocument document(table);
    QCOMPARE(messages.take(document.load(profile.path())), LoadResult::Loaded);
    QVERIFY(table.locateId(1));
    table.setField(AchievementTable::IsSet, 1);
    const QString inUse = u"'%1' is in use by another program."_s;
    {
        const Holder holder(profile.path(), sharing);
        QVERIFY(holder.held());

        // A load takes the profile for itself, so it fails also beside a program that shares it.
        const QString path = QDir::toNativeSeparators(profile.path());
        const Run shown = tool({u"--profile"_s, path, u"show"_s});
        QCOMPARE(shown.exitCode, 1);
        QVERIFY2(shown.err.contains(inUse.arg(path).toUtf8()), shown.err.constData());

        messages.answerOk = true;
        QCOMPARE(messages.take(document.save()), SaveResult::InUse);
        QVERIFY(messages.questions.isEmpty());
        // The message names the profile as Explorer shows it, with backslashes.
        QCOMPARE(messages.messages, QStringList{inUse.arg(path)});
    }
    QCOMPARE(profile.read(), builder.build());
    QVERIFY(!QFile::exists(SideCopies::backupPath(profile.path())));

    // Once the other program let go, the same save goes through.
    messages = RecordingMessages();
    QCOMPARE(messages.take(document.save()), SaveResult::Saved);
    QCOMPARE(TempProfile::readFile(SideCopies::backupPath(profile.path())), builder.build());
    QCOMPARE(ProfileBuilder::int32At(profile.read(), builder.flagPos(1)), 1);
}

// A profile with the read-only attribute, as on a drive or share that refuses writes: the save
// is refused and the profile is left as it was.
void TestWindowsPlatform::readOnlyProfileIsLeftAlone()
{
    const ProfileBuilder builder = ProfileBuilder::typical();
    const TempProfile profile(builder.build());
    ReadOnlyFile readOnly(profile.path());
    QVERIFY(readOnly.refusesWrites());

    const QString path = QDir::toNativeSeparators(profile.path());
    QCOMPARE(tool({u"--profile"_s, path, u"show"_s}).exitCode, 0);
    const Run saved = tool({u"--profile"_s, path, u"achieve"_s, u"1"_s});
    readOnly.release();
    QCOMPARE(saved.exitCode, 1);
    QVERIFY2(saved.err.contains(u"Can't open file '%1' for writing."_s.arg(path).toUtf8()), saved.err.constData());
    QCOMPARE(profile.read(), builder.build());
}

void TestWindowsPlatform::namesOnlyTheWideApiReaches_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QString deep;
    while (deep.size() < MAX_PATH)
        deep += u"/a folder with a long name to pass MAX_PATH"_s;
    QTest::newRow("path longer than MAX_PATH") << deep << u"Profile.MassEffectProfile"_s;
    // Outside the ANSI code page of an English system (1252), and outside any single one.
    QTest::newRow("name outside the ANSI code page") << u"/Сохранения"_s << u"Профиль 日本.MassEffectProfile"_s;
}

// Load, save and backup behave as on Linux when only the wide-character API can name the file.
void TestWindowsPlatform::namesOnlyTheWideApiReaches()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QTemporaryDir base;
    const QString path = base.path() + folder + u'/' + name;
    QVERIFY(QDir().mkpath(base.path() + folder));
    const ProfileBuilder builder = ProfileBuilder::typical();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(builder.build());
    }

    const QString native = QDir::toNativeSeparators(path);
    const Run shown = tool({u"--profile"_s, native, u"show"_s, u"--json"_s});
    QVERIFY2(shown.exitCode == 0, shown.err.constData());
    QCOMPARE(QJsonDocument::fromJson(shown.out).object().value(u"profile"_s).toString(), native);
    const Run saved = tool({u"--profile"_s, native, u"achieve"_s, u"1"_s});
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    QCOMPARE(TempProfile::readFile(SideCopies::backupPath(path)), builder.build());
    QVERIFY(TempProfile::readFile(path) != builder.build());
}

void TestWindowsPlatform::programsCarryTheManifest_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("editor") << QString::fromUtf8(ORVANE_EDITOR);
    QTest::newRow("tool") << QString::fromUtf8(ORVANE_PROFILE_TOOL);
}

// The manifest Windows reads from the program file: one, as resource 1 of type 24, run without
// elevation, written for Windows 10 and 11 alone, sharp on every monitor and with long paths.
void TestWindowsPlatform::programsCarryTheManifest()
{
    QFETCH(QString, program);
    const std::wstring path = QDir::toNativeSeparators(program).toStdWString();
    const HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(module);
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&::FreeLibrary)> owned(module, &::FreeLibrary);
    int manifests = 0;
    ::EnumResourceNamesW(
        module, RT_MANIFEST,
        [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) -> BOOL {
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&manifests));
    QCOMPARE(manifests, 1);
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    QVERIFY(found);
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    QVERIFY(bytes);
    QXmlStreamReader xml(QByteArray(bytes, ::SizeofResource(module, found)));

    QString level;
    QStringList systems;
    QString awareness;
    QString longPaths;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"requestedExecutionLevel")
            level = xml.attributes().value(u"level"_s).toString();
        else if (name == u"supportedOS")
            systems.append(xml.attributes().value(u"Id"_s).toString());
        else if (name == u"dpiAwareness")
            awareness = xml.readElementText();
        else if (name == u"longPathAware")
            longPaths = xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(level, u"asInvoker"_s);
    // Windows 10, which 11 shares: the oldest that Qt 6 and the programs' imports run on.
    QCOMPARE(systems, (QStringList{u"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"_s}));
    QCOMPARE(awareness, u"PerMonitorV2"_s);
    QCOMPARE(longPaths, u"true"_s);
}

void TestWindowsPlatform::consoleShowsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("limit");
    // Russian as the tool prints it, with characters of three and four UTF-8 bytes (the last a
    // surrogate pair in UTF-16), and a text past one console write with a pair at the seam.
    const QString russian = u"orvane-profile: не удалось открыть «Профиль.MassEffectProfile»: ёЁ € 𝄞 😀\r\n"_s;
    const QString seam = QString(8191, u'a') + u"😀"_s + QString(9000, u'я');
    for (const qint64 limit : {0, 1, 2, 5}) {
        QTest::addRow("russian, %lld a write", limit) << russian << limit;
        QTest::addRow("past one write, %lld a write", limit) << seam << limit;
    }
}

// Whatever pieces the UTF-8 comes in, even a character cut between writes, and however little the
// console takes at a time, the console shows exactly the text, and no write ends inside a pair.
void TestWindowsPlatform::consoleShowsTheText()
{
    QFETCH(QString, text);
    QFETCH(qint64, limit);
    const QByteArray bytes = text.toUtf8();
    // The whole text in one write; every place one cut can go, for the short text; seeded random
    // cuts into many pieces for both.
    QList<QList<qsizetype>> splits{QList<qsizetype>{}};
    if (bytes.size() < 200) {
        for (qsizetype cut = 0; cut <= bytes.size(); ++cut)
            splits.append(QList<qsizetype>{cut});
    }
    QRandomGenerator random(30);
    for (int round = 0; round < 50; ++round) {
        QList<qsizetype> cuts;
        for (int i = 0; i < 12; ++i)
            cuts.append(static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size() + 1))));
        std::sort(cuts.begin(), cuts.end());
        splits.append(cuts);
    }
    for (const QList<qsizetype>& cuts : std::as_const(splits)) {
        QString shown;
        QList<qint64> offered;
        ConsoleOutput console(std::make_unique<RecordingConsole>(shown, offered, limit));
        qsizetype from = 0;
        for (const qsizetype cut : cuts + QList<qsizetype>{bytes.size()}) {
            QCOMPARE(console.write(bytes.constData() + from, cut - from), static_cast<qint64>(cut - from));
            from = cut;
        }
        QCOMPARE(shown, text);
        qint64 at = 0;
        for (const qint64 count : std::as_const(offered)) {
            QVERIFY2(count > 0 && count <= 8192, qPrintable(QString::number(count)));
            QVERIFY(!text.at(static_cast<qsizetype>(at + count - 1)).isHighSurrogate());
            at += limit == 0 ? count : std::min(count, limit);
        }
    }
}

// A console that refuses is a write that fails; bytes that are no UTF-8 show as U+FFFD.
void TestWindowsPlatform::consoleRefusing()
{
    QString shown;
    QList<qint64> offered;
    ConsoleOutput refusing(std::make_unique<RecordingConsole>(shown, offered, -1));
    QCOMPARE(refusing.write("Профиль\n"), qint64(-1));
    ConsoleOutput taking(std::make_unique<RecordingConsole>(shown, offered, 0));
    QCOMPARE(taking.write("a\xff\xfe b"), qint64(5));
    QCOMPARE(shown, u"a\ufffd\ufffd b"_s);
}

QTEST_GUILESS_MAIN(TestWindowsPlatform)
#include "TestWindowsPlatform.moc"
