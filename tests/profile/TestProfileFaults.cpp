#include "lang/LangStrings.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "storage/LockedFile.h"
#include "support/AnsweredSave.h"
#include "support/LoadedProfile.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/TempProfile.h"
#include "support/UnprivilegedRun.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <limits>
#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(AchievementTable::Column)
Q_DECLARE_METATYPE(LockedFile::Mode)

namespace {

const QString cantSave = u"Unknown error. Cant save file!"_s;

// The typical profile, loaded.
struct Session : LoadedProfile
{
    Session() : LoadedProfile(ProfileBuilder::typical().build()) {}

    // Saves an edit of achievement 3 and returns the bytes the save wrote, so that the profile
    // and its backup hold different bytes before a fault is injected.
    QByteArray saveOnce()
    {
        if (!table.locateId(3))
            return {};
        table.setField(AchievementTable::IsSet, 1);
        if (saveAnswering(document, messages) != SaveResult::Saved)
            return {};
        return profile.read();
    }

    // Edits before and after the middle of the flag array.
    void editAround()
    {
        for (qint32 id : {5, 9, 40}) {
            table.locateId(id);
            table.setField(AchievementTable::IsSet, 7);
        }
    }

    QString changedText() const
    {
        return u"'"_s + QDir::toNativeSeparators(profile.path()) +
               u"' has changed on disk since it was loaded. Open it again before saving."_s;
    }

    const ProfileBuilder builder = ProfileBuilder::typical();
};

#ifndef Q_OS_WIN
// Limits the size of files this process writes; writes past the limit fail with EFBIG instead
// of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};
#endif

bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

class TestProfileFaults : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        LangStrings::instance().setText(
            u"Warning=Warning\r\nCANT_BACKUP=Can't backup selected profile. Continue?\r\n"
            u"CANT_WRITE_FILE=Can't open file '%s' for writing.\r\n"
            u"PROFILE_CHANGED='%s' has changed on disk since it was loaded. Open it again before saving.\r\n"
            u"PROFILE_IN_USE='%s' is in use by another program."_s);
    }

    void changedOnDisk_data();
    void changedOnDisk();
    void gridPositionsAreWrittenAsTheyAre();
    void positionOutsideTheFile_data();
    void positionOutsideTheFile();
    void backupCannotBeWritten_data();
    void backupCannotBeWritten();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void heldByAnotherInstance_data();
    void heldByAnotherInstance();
    void shortWriteLeavesProfileUntouched();
};

void TestProfileFaults::changedOnDisk_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("grown") << u"grown"_s;
    QTest::newRow("same size, rewritten later") << u"rewritten"_s;
    QTest::newRow("same size, rewritten within the second") << u"within-second"_s;
    QTest::newRow("vanished") << u"vanished"_s;
    QTest::newRow("replaced by a folder") << u"folder"_s;
}

void TestProfileFaults::changedOnDisk()
{
    QFETCH(QString, change);
    Session session;
    QVERIFY(session.loaded);
    // A first save succeeds and leaves the document in step with the file it wrote.
    const QByteArray saved = session.saveOnce();
    QVERIFY(!saved.isEmpty());
    const QByteArray original = session.builder.build();
    QCOMPARE(TempProfile::readFile(session.backup()), original);

    QByteArray onDisk = saved;
    const QString path = session.profile.path();
    if (change == u"grown") {
        onDisk += 'x';
        session.profile.write(onDisk);
    } else if (change == u"rewritten") {
        onDisk[onDisk.size() - 2] = 'T';
        session.profile.write(onDisk);
        QVERIFY(setModified(path, QDateTime::currentDateTime().addSecs(10)));
    } else if (change == u"within-second") {
        const QDateTime stamp = QFileInfo(path).lastModified();
        onDisk[onDisk.size() - 2] = 'T';
        session.profile.write(onDisk);
        // A millisecond after the stamp the save left: a stamp of whole seconds would miss it.
        QVERIFY(setModified(path, stamp.addMSecs(1)));
    } else {
        QVERIFY(QFile::remove(path));
        if (change == u"folder")
            QVERIFY(QDir().mkdir(path));
    }

    session.editAround();
    QCOMPARE(saveAnswering(session.document, session.messages), SaveResult::ChangedOnDisk);
    QCOMPARE(session.messages.messages, QStringList{session.changedText()});
    QVERIFY(session.messages.errors.isEmpty() && session.messages.questions.isEmpty());
    QCOMPARE(TempProfile::readFile(session.backup()), original);
    if (change == u"vanished")
        QVERIFY(!QFile::exists(path));
    else if (change == u"folder")
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(session.profile.read(), onDisk);

    // Opening it again makes it savable.
    if (QFileInfo(path).isFile()) {
        QCOMPARE(session.messages.take(session.document.load(path)), LoadResult::Loaded);
        session.editAround();
        QCOMPARE(saveAnswering(session.document, session.messages), SaveResult::Saved);
        QCOMPARE(ProfileBuilder::int32At(session.profile.read(), session.builder.flagPos(40)), 7);
    }
}

void TestProfileFaults::gridPositionsAreWrittenAsTheyAre()
{
    Session session;
    // The debug grid moves achievement 3's flag into the trailer: the file did not change, so
    // the save goes ahead and writes where the table says.
    QVERIFY(session.table.locateId(3));
    session.table.setField(AchievementTable::fPos, static_cast<qint32>(session.builder.flagsEnd()));
    session.table.setField(AchievementTable::IsSet, 0x01020304);
    QCOMPARE(saveAnswering(session.document, session.messages), SaveResult::Saved);
    QVERIFY(session.messages.silent());
    const QByteArray saved = session.profile.read();
    QCOMPARE(ProfileBuilder::int32At(saved, session.builder.flagsEnd()), 0x01020304);
    QCOMPARE(ProfileBuilder::int32At(saved, session.builder.flagPos(3)), 0);
}

void TestProfileFaults::positionOutsideTheFile_data()
{
    QTest::addColumn<qint32>("id");
    QTest::addColumn<AchievementTable::Column>("column");
    // The position as an offset from the file's end; 0 for -1, -1 for the largest 32-bit position.
    QTest::addColumn<qint64>("fromEnd");
    QTest::addColumn<bool>("fits");

    // Achievement 8 is a counter, 3 flag-only. A counter block is written up to 112 bytes in.
    QTest::newRow("block reaching the end") << 8 << AchievementTable::cPos << qint64(112) << true;
    QTest::newRow("block one byte past") << 8 << AchievementTable::cPos << qint64(111) << false;
    QTest::newRow("block before the start") << 8 << AchievementTable::cPos << qint64(0) << false;
    QTest::newRow("flag at the end") << 3 << AchievementTable::fPos << qint64(4) << true;
    QTest::newRow("flag one byte past") << 3 << AchievementTable::fPos << qint64(3) << false;
    QTest::newRow("flag before the start") << 3 << AchievementTable::fPos << qint64(0) << false;
    QTest::newRow("counter's flag past the end") << 8 << AchievementTable::fPos << qint64(1) << false;
    QTest::newRow("block at the top of the range") << 8 << AchievementTable::cPos << qint64(-1) << false;
    QTest::newRow("flag at the top of the range") << 3 << AchievementTable::fPos << qint64(-1) << false;
}

void TestProfileFaults::positionOutsideTheFile()
{
    QFETCH(qint32, id);
    QFETCH(AchievementTable::Column, column);
    QFETCH(qint64, fromEnd);
    QFETCH(bool, fits);

    Session session;
    const QByteArray original = session.builder.build();
    const qint64 position = fromEnd == 0  ? -1
                            : fromEnd < 0 ? std::numeric_limits<qint32>::max()
                                          : original.size() - fromEnd;
    // Edits before the odd position in the walk must not be written either.
    QVERIFY(session.table.locateId(1));
    session.table.setField(AchievementTable::IsSet, 1);
    QVERIFY(session.table.locateId(id));
    session.table.setField(column, static_cast<qint32>(position));

    const SaveResult result = saveAnswering(session.document, session.messages);
    if (fits) {
        QCOMPARE(result, SaveResult::Saved);
        QVERIFY(session.messages.silent());
        QCOMPARE(session.profile.read().size(), original.size());
        return;
    }
    QCOMPARE(result, SaveResult::OutOfFile);
    QCOMPARE(session.messages.errors, QStringList{cantSave});
    QCOMPARE(session.profile.read(), original);
    QCOMPARE(session.table.currentRecord().id, id); // the record that stopped the save
}

void TestProfileFaults::backupCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answerOk");
    QTest::newRow("folder in its place, cancel") << u"folder"_s << false;
    QTest::newRow("folder in its place, go on") << u"folder"_s << true;
    QTest::newRow("file size limit, cancel") << u"limit"_s << false;
}

void TestProfileFaults::backupCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(bool, answerOk);
#ifdef Q_OS_WIN
    if (fault == u"limit")
        QSKIP("Windows has no per-process limit on the size of the files a process writes");
#endif

    Session session;
    const QByteArray original = session.builder.build();
    QByteArray profileBefore = original;
    if (fault == u"folder")
        QVERIFY(QDir().mkdir(session.backup()));
    else
        profileBefore = session.saveOnce(); // leaves an earlier backup that must stay whole
    QVERIFY(!profileBefore.isEmpty());

    session.editAround();
    session.messages.answerOk = answerOk;
    SaveResult result;
    {
        // Below the profile's size: the new backup cannot be written, the profile is not written.
#ifndef Q_OS_WIN
        FileSizeLimit limit(fault == u"limit" ? 1000 : RLIM_INFINITY);
        QVERIFY(limit.active());
#endif
        result = saveAnswering(session.document, session.messages);
    }

    QCOMPARE(session.messages.questions, QStringList{u"Warning|Can't backup selected profile. Continue?"_s});
    QCOMPARE(result, answerOk ? SaveResult::Saved : SaveResult::NeedsBackup);
    QVERIFY(session.messages.errors.isEmpty());
    const QByteArray after = session.profile.read();
    if (answerOk)
        QCOMPARE(ProfileBuilder::int32At(after, session.builder.flagPos(40)), 7);
    else
        QCOMPARE(after, profileBefore);
    if (fault == u"folder")
        QVERIFY(QDir(session.backup()).isEmpty());
    else
        QCOMPARE(TempProfile::readFile(session.backup()), original);
    // No temporary copy left behind: the profile, its original but from a save that was cancelled
    // before its first write, and, but for the folder, its backup.
    QCOMPARE(QDir(session.profile.dir()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
             fault == u"folder" ? (answerOk ? 2 : 1) : 3);
}

void TestProfileFaults::readOnlyFolder_data()
{
    QTest::addColumn<bool>("backupThere");
    QTest::newRow("backup there") << true;
    QTest::newRow("no backup yet") << false;
}

void TestProfileFaults::readOnlyFolder()
{
    QFETCH(bool, backupThere);
#ifdef Q_OS_WIN
    QSKIP("Windows keeps new files out of a folder only through its access rules, which Wine does not enforce; "
          "a folder's read-only attribute does not");
#endif
    ORVANE_RUN_UNPRIVILEGED();
    Session session;
    QByteArray profileBefore = session.builder.build();
    if (backupThere)
        profileBefore = session.saveOnce();
    QVERIFY(!profileBefore.isEmpty());
    const QStringList filesBefore = QDir(session.profile.dir()).entryList(QDir::Files);

    // The folder takes no new file: no temporary copy, no journal beside it, no original. The
    // journal goes to the state folder; an existing backup is rewritten in place, and without one
    // the user is asked, and OK writes.
    const QFile::Permissions folderPermissions = QFile::permissions(session.profile.dir());
    QVERIFY(QFile::setPermissions(session.profile.dir(), QFile::ReadOwner | QFile::ExeOwner));
    session.editAround();
    session.messages.answerOk = true;
    const SaveResult result = saveAnswering(session.document, session.messages);
    QFile::setPermissions(session.profile.dir(), folderPermissions);

    QCOMPARE(result, SaveResult::Saved);
    QCOMPARE(QDir(session.profile.dir()).entryList(QDir::Files), filesBefore);
    QCOMPARE(ProfileBuilder::int32At(session.profile.read(), session.builder.flagPos(40)), 7);
    if (backupThere) {
        QVERIFY(session.messages.silent());
        QCOMPARE(TempProfile::readFile(session.backup()), profileBefore);
    } else {
        QCOMPARE(session.messages.questions.size(), 1);
        // The save is done; that it could keep no original is told.
        QCOMPARE(session.messages.messages.size(), 1);
        QVERIFY(session.messages.errors.isEmpty());
    }
}

void TestProfileFaults::heldByAnotherInstance_data()
{
    QTest::addColumn<LockedFile::Mode>("mode");
    QTest::newRow("another instance loading") << LockedFile::Mode::Read;
    QTest::newRow("another instance saving") << LockedFile::Mode::ReadWrite;
}

void TestProfileFaults::heldByAnotherInstance()
{
    QFETCH(LockedFile::Mode, mode);
    Session session;
    const QByteArray profileBefore = session.saveOnce();
    QVERIFY(!profileBefore.isEmpty());

    // The save waits for its exclusive lock, then gives up before touching anything. The wait is
    // shorter than the programs' own, and still far longer than a load or save takes.
    constexpr int LockWaitMs = 400;
    session.document.setLockWait(LockWaitMs);
    LockedFile other;
    QVERIFY(other.open(session.profile.path(), mode));
    session.editAround();
    session.messages.answerOk = true;
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(saveAnswering(session.document, session.messages), SaveResult::InUse);
    QVERIFY(waited.elapsed() >= LockWaitMs);
    QVERIFY(session.messages.questions.isEmpty());
    QCOMPARE(session.messages.messages, QStringList{u"'"_s + QDir::toNativeSeparators(session.profile.path()) +
                                                    u"' is in use by another program."_s});
#ifndef Q_OS_WIN
    // Windows keeps the profile from this test's reads, too, while the other instance holds it.
    QCOMPARE(session.profile.read(), profileBefore);
#endif
    QCOMPARE(TempProfile::readFile(session.backup()), session.builder.build());

    // Released within the wait, the save goes through.
    session.messages = RecordingMessages();
    QThread* const releaser = QThread::create([&other] {
        QThread::msleep(LockWaitMs / 4);
        other.close();
    });
    releaser->start();
    QCOMPARE(saveAnswering(session.document, session.messages), SaveResult::Saved);
    releaser->wait();
    delete releaser;
    QCOMPARE(ProfileBuilder::int32At(session.profile.read(), session.builder.flagPos(40)), 7);
}

void TestProfileFaults::shortWriteLeavesProfileUntouched()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no per-process file size limit to cut a write short");
#else
    Session session;
    const QByteArray profileBefore = session.saveOnce();
    QVERIFY(!profileBefore.isEmpty());
    session.editAround();
    session.messages.answerOk = true; // the backup copy meets the limit first

    SaveResult result;
    {
        // The limit cuts flag 30 in half: the writes before it succeed, and the first write past
        // it that changes bytes (flag 40; the ones between write what is there and are not made)
        // comes up short.
        FileSizeLimit limit(static_cast<rlim_t>(session.builder.flagPos(30) + 2));
        QVERIFY(limit.active());
        result = saveAnswering(session.document, session.messages);
    }
    QCOMPARE(result, SaveResult::WriteFailed);
    QCOMPARE(session.messages.errors, QStringList{cantSave});
    QCOMPARE(session.messages.questions.size(), 1);
    // The writes before the short one were undone; the walk stopped at achievement 40.
    QCOMPARE(session.profile.read(), profileBefore);
    QCOMPARE(TempProfile::readFile(session.backup()), session.builder.build());
    QCOMPARE(session.table.currentRecord().id, 40);

    // Without the limit the same save goes through.
    session.messages = RecordingMessages();
    QCOMPARE(saveAnswering(session.document, session.messages), SaveResult::Saved);
    QCOMPARE(ProfileBuilder::int32At(session.profile.read(), session.builder.flagPos(9)), 7);
#endif
}

QTEST_GUILESS_MAIN(TestProfileFaults)
#include "TestProfileFaults.moc"
