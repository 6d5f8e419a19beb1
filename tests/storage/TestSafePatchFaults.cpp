#include "storage/FileIdentity.h"
#include "storage/JournalRecovery.h"
#include "storage/LockedFile.h"
#include "storage/SafePatch.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/StateFolder.h"
#include "storage/posix/InjectedFaults.h"
#include "support/PatchScratch.h"
#include "support/UnprivilegedRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

using Outcome = SafePatchResult::Outcome;
using Call = InjectedFaults::Call;
using namespace PatchScratch;

namespace {

QString stateJournalOf(const QString& path)
{
    return SaveJournal::statePathOf(FileIdentity::ofPath(path));
}

// A save of `writes` killed after the first of them: its journal at `journalPath`, the file half written.
void cutShort(Scratch& scratch, const std::vector<FileWrite>& writes, const QString& journalPath)
{
    QVERIFY(QDir().mkpath(QFileInfo(journalPath).absolutePath()));
    QVERIFY(journalOf(scratch.before, writes).writeAt(journalPath));
    QVERIFY(writeFile(scratch.path, patched(scratch.before, {writes.front()})));
}

} // namespace

// How a patch copes with a folder or a filesystem that lacks something: the journal's place,
// flushes that fail, copies that cannot be linked, a journal that cannot be finished yet.
class TestSafePatchFaults : public QObject
{
    Q_OBJECT

private slots:
    void init() { InjectedFaults::clear(); }
    void cleanup() { InjectedFaults::clear(); }

    void journalInTheStateFolder_data();
    void journalInTheStateFolder();
    void stateJournalIsFoundOnOpen();
    void noJournalAnywhere();
    void recoveryThatCannotRunYet();
    void flushThatFails();
    void folderFlushThatFails();
    void filesystemWithoutLinksOrPermissions();
    void originalThatCannotBeMade();
    void leftoverOfADoneSaveInAReadOnlyFolder();
    void copiesOfAFileThatDidNotLoadWhole();
};

void TestSafePatchFaults::journalInTheStateFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lstatError");  // errno of a look at the journal's name beside the file
    QTest::addColumn<int>("createError"); // errno of creating the journal beside the file
    QTest::newRow("folder takes no new file") << u"data.bin"_s << 0 << EACCES;
    QTest::newRow("read-only filesystem") << u"data.bin"_s << 0 << EROFS;
    // 250 bytes: the name itself fits, with ".journal" it is past the filesystem's limit.
    QTest::newRow("name too long for the journal") << QString(250, u'p') << 0 << 0;
    QTest::newRow("I/O error on the journal's name") << u"data.bin"_s << EIO << 0;
}

void TestSafePatchFaults::journalInTheStateFolder()
{
    QFETCH(QString, name);
    QFETCH(int, lstatError);
    QFETCH(int, createError);
    Scratch scratch(name);
    // Nor does such a name leave room for the backup's temporary name: the user has said to go on.
    scratch.options.withoutBackup = name.size() > 200;
    if (lstatError)
        InjectedFaults::fail(Call::Lstat, lstatError, QFile::encodeName(scratch.journal()));
    if (createError)
        InjectedFaults::fail(Call::CreateNew, createError, QFile::encodeName(scratch.journal()));
    const QString state = stateJournalOf(scratch.path);
    QVERIFY(!state.isEmpty());
    QVERIFY(state.startsWith(StateFolder::path()));

    const SafePatchResult result = scratch.apply(twoWrites);
    QCOMPARE(result.outcome, Outcome::Patched);
    QCOMPARE(result.journalPath, state);
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
    QVERIFY(!QFileInfo::exists(state));
    QVERIFY(!QFileInfo::exists(scratch.journal()));
    // The next patch goes the same way rather than being refused by what sits beside the file.
    QCOMPARE(scratch.apply({{12, "more"_ba}}).outcome, Outcome::Patched);
}

void TestSafePatchFaults::stateJournalIsFoundOnOpen()
{
    Scratch scratch;
    const QString state = stateJournalOf(scratch.path);
    cutShort(scratch, twoWrites, state);
    QCOMPARE(JournalRecovery::recoverOnOpen(scratch.path, scratch.options.format, 100),
             JournalRecovery::Outcome::Finished);
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
    QVERIFY(!QFileInfo::exists(state));

    // One that fits the file no more (the file's identity reused, or the file changed since) can
    // finish nothing: it goes, and writes nothing.
    const QByteArray now = readFile(scratch.path);
    QVERIFY(journalOf(scratch.before, {{100, "evil"_ba}}).writeAt(state));
    QCOMPARE(JournalRecovery::recoverOnOpen(scratch.path, scratch.options.format, 100),
             JournalRecovery::Outcome::Nothing);
    QCOMPARE(readFile(scratch.path), now);
    QVERIFY(!QFileInfo::exists(state));
}

void TestSafePatchFaults::noJournalAnywhere()
{
    Scratch scratch;
    // Beside the file and in the state folder alike.
    InjectedFaults::fail(Call::CreateNew, EACCES, ".journal");
    const SafePatchResult asked = scratch.apply(twoWrites);
    QCOMPARE(asked.outcome, Outcome::NeedsJournal);
    QCOMPARE(readFile(scratch.path), scratch.before);

    scratch.options.withoutJournal = true;
    const SafePatchResult done = scratch.apply(twoWrites);
    QCOMPARE(done.outcome, Outcome::Patched);
    QVERIFY(done.journalPath.isEmpty());
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
}

void TestSafePatchFaults::recoveryThatCannotRunYet()
{
    Scratch scratch;
    cutShort(scratch, twoWrites, scratch.journal());
    const QByteArray half = readFile(scratch.path);
    {
        // Another program holds the file for all of the wait.
        LockedFile other;
        QVERIFY(other.open(scratch.path, LockedFile::Mode::Read));
        QCOMPARE(JournalRecovery::recoverOnOpen(scratch.path, scratch.options.format, 50),
                 JournalRecovery::Outcome::Pending);
        scratch.options.lockWaitMs = 50;
        const SafePatchResult refused = scratch.apply({{12, "more"_ba}});
        QCOMPARE(refused.outcome, Outcome::Pending);
        QCOMPARE(readFile(scratch.path), half);
        QVERIFY(QFileInfo::exists(scratch.journal()));
    }
    // Once it lets go, the save is finished first.
    const SafePatchResult later = scratch.apply({{12, "more"_ba}});
    QCOMPARE(later.outcome, Outcome::Patched);
    QCOMPARE(later.recovered, JournalRecovery::Outcome::Finished);
    QCOMPARE(readFile(scratch.path), patched(patched(scratch.before, twoWrites), {{12, "more"_ba}}));
}

void TestSafePatchFaults::flushThatFails()
{
    Scratch scratch;
    InjectedFaults::fail(Call::FileFlush, EIO, "/data.bin");
    const SafePatchResult result = scratch.apply(twoWrites);
    // Every value is in the file, the journal stays for the next open to finish.
    QCOMPARE(result.outcome, Outcome::NotFlushed);
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
    QVERIFY(QFileInfo::exists(scratch.journal()));
    InjectedFaults::clear();
    QCOMPARE(JournalRecovery::recoverOnOpen(scratch.path, scratch.options.format, 100),
             JournalRecovery::Outcome::Finished);
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
    QVERIFY(!QFileInfo::exists(scratch.journal()));
}

void TestSafePatchFaults::folderFlushThatFails()
{
    Scratch scratch;
    InjectedFaults::fail(Call::FolderFlush, EIO);
    const SafePatchResult result = scratch.apply(twoWrites);
    QCOMPARE(result.outcome, Outcome::Patched);
    QVERIFY(result.folderNotFlushed);
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
}

void TestSafePatchFaults::filesystemWithoutLinksOrPermissions()
{
    // exFAT through FUSE: no second name, no rename that never replaces, no chmod.
    Scratch scratch;
    InjectedFaults::fail(Call::Link, EPERM);
    InjectedFaults::fail(Call::RenameNoReplace, EINVAL);
    InjectedFaults::fail(Call::Chmod, ENOSYS);
    const SafePatchResult result = scratch.apply(twoWrites);
    QCOMPARE(result.outcome, Outcome::Patched);
    QVERIFY(result.backedUp);
    QVERIFY(!result.originalMissing);
    QCOMPARE(readFile(SideCopies::backupPath(scratch.path)), scratch.before);
    QCOMPARE(readFile(SideCopies::originalPath(scratch.path)), scratch.before);
    QVERIFY(!QFileInfo::exists(SideCopies::temporaryPath(SideCopies::originalPath(scratch.path))));

    // The original is still never replaced.
    QCOMPARE(scratch.apply({{12, "more"_ba}}).outcome, Outcome::Patched);
    QCOMPARE(readFile(SideCopies::originalPath(scratch.path)), scratch.before);
}

void TestSafePatchFaults::originalThatCannotBeMade()
{
    Scratch scratch;
    InjectedFaults::fail(Call::CreateNew, ENOSPC, ".original.tmp");
    const SafePatchResult result = scratch.apply(twoWrites);
    QCOMPARE(result.outcome, Outcome::Patched);
    QVERIFY(result.originalMissing);
    QVERIFY(!QFileInfo::exists(SideCopies::originalPath(scratch.path)));
}

void TestSafePatchFaults::leftoverOfADoneSaveInAReadOnlyFolder()
{
    ORVANE_RUN_UNPRIVILEGED();
    Scratch scratch;
    // Killed after its last write, before the journal was removed.
    const QByteArray done = patched(scratch.before, twoWrites);
    QVERIFY(journalOf(scratch.before, twoWrites).writeAt(scratch.journal()));
    QVERIFY(writeFile(scratch.path, done));
    const QFile::Permissions folder = QFile::permissions(scratch.dir.path());
    QVERIFY(QFile::setPermissions(scratch.dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    // Told once; the journal, which the folder keeps, is emptied and asks for nothing after.
    const JournalRecovery::Outcome first = JournalRecovery::recoverOnOpen(scratch.path, scratch.options.format, 100);
    const JournalRecovery::Outcome second = JournalRecovery::recoverOnOpen(scratch.path, scratch.options.format, 100);
    scratch.options.withoutBackup = true;
    const SafePatchResult next = scratch.apply({{12, "more"_ba}});
    QFile::setPermissions(scratch.dir.path(), folder);

    QCOMPARE(first, JournalRecovery::Outcome::Finished);
    QCOMPARE(second, JournalRecovery::Outcome::Nothing);
    QCOMPARE(readFile(scratch.journal()), QByteArray());
    QCOMPARE(next.outcome, Outcome::Patched);
    QCOMPARE(next.journalPath, stateJournalOf(scratch.path));
    QCOMPARE(readFile(scratch.path), patched(done, {{12, "more"_ba}}));
}

void TestSafePatchFaults::copiesOfAFileThatDidNotLoadWhole()
{
    Scratch scratch;
    QCOMPARE(scratch.apply(twoWrites).outcome, Outcome::Patched);
    const QByteArray good = readFile(SideCopies::backupPath(scratch.path));

    scratch.options.keepExistingCopies = true;
    const SafePatchResult kept = scratch.apply({{12, "more"_ba}});
    QCOMPARE(kept.outcome, Outcome::Patched);
    QVERIFY(kept.keptBackup);
    QCOMPARE(readFile(SideCopies::backupPath(scratch.path)), good);
    QCOMPARE(readFile(SideCopies::originalPath(scratch.path)), scratch.before);

    // Where there is none, the backup is made as always.
    QVERIFY(QFile::remove(SideCopies::backupPath(scratch.path)));
    const QByteArray now = readFile(scratch.path);
    const SafePatchResult made = scratch.apply({{16, "last"_ba}});
    QCOMPARE(made.outcome, Outcome::Patched);
    QVERIFY(!made.keptBackup);
    QCOMPARE(readFile(SideCopies::backupPath(scratch.path)), now);
}

QTEST_GUILESS_MAIN(TestSafePatchFaults)
#include "TestSafePatchFaults.moc"
