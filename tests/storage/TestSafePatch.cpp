/*
 * Runs SafePatch on a scratch file of 256 bytes and checks what is on disk afterwards: the file,
 * its backup, its original and its journal. A patch that goes through hands back a fingerprint,
 * which the next patch can demand; a changed file, a write out of range, a failed backup or a lock
 * held elsewhere stops it with an outcome of its own. The last test plants a journal and lets
 * JournalRecovery decide, by the ranges a format allows, whether to finish it. Each test builds
 * its own Scratch, so none needs another to run first.
 */
#include "storage/ContentDigest.h"
#include "storage/JournalRecovery.h"
#include "storage/LockedFile.h"
#include "storage/SafePatch.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "support/PatchScratch.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

using Outcome = SafePatchResult::Outcome;
using namespace PatchScratch;

class TestSafePatch : public QObject
{
    Q_OBJECT

private slots:
    void patchesAndKeepsCopies();
    void expectsTheFileItWasGiven_data();
    void expectsTheFileItWasGiven();
    void writeOutsideTheFile_data();
    void writeOutsideTheFile();
    void backupIsAskedFor();
    void lockWaitIsAnOption();
    void recoveryTrustsOnlyTheFormat_data();
    void recoveryTrustsOnlyTheFormat();
};

void TestSafePatch::patchesAndKeepsCopies()
{
    Scratch scratch;
    const SafePatchResult first = scratch.apply(twoWrites);
    QCOMPARE(first.outcome, Outcome::Patched);
    QVERIFY(first.backedUp);
    QCOMPARE(first.before, scratch.before);
    const QByteArray once = patched(scratch.before, twoWrites);
    QCOMPARE(readFile(scratch.path), once);
    QCOMPARE(readFile(SideCopies::backupPath(scratch.path)), scratch.before);
    QCOMPARE(readFile(SideCopies::originalPath(scratch.path)), scratch.before);
    QVERIFY(!QFileInfo::exists(scratch.journal()));
    // The new fingerprint is the file as the patch left it: a second patch that expects it goes on.
    QVERIFY(first.fingerprint.isValid());
    QCOMPARE(first.fingerprint.digest, ContentDigest::of(once));

    // Bytes 12 to 15 touch neither range of twoWrites (8 to 11 and 200 to 203), so the result must
    // hold the changes of both patches.
    const std::vector<FileWrite> again{{12, "wxyz"_ba}};
    QCOMPARE(scratch.apply(again, first.fingerprint).outcome, Outcome::Patched);
    QCOMPARE(readFile(scratch.path), patched(once, again));
    // The backup follows each patch, the original stays the file before the first.
    QCOMPARE(readFile(SideCopies::backupPath(scratch.path)), once);
    QCOMPARE(readFile(SideCopies::originalPath(scratch.path)), scratch.before);

    // Writes that change nothing need no journal and leave the file as it is.
    QCOMPARE(scratch.apply(again).outcome, Outcome::Patched);
    QCOMPARE(readFile(scratch.path), patched(once, again));
}

void TestSafePatch::expectsTheFileItWasGiven_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("same size, other bytes, same time") << u"bytes"_s;
    QTest::newRow("another file put in its place") << u"replaced"_s;
    QTest::newRow("longer") << u"longer"_s;
}

void TestSafePatch::expectsTheFileItWasGiven()
{
    QFETCH(QString, change);
    Scratch scratch;
    const SafePatchResult first = scratch.apply(twoWrites);
    QCOMPARE(first.outcome, Outcome::Patched);

    QByteArray now = readFile(scratch.path);
    const QDateTime modified = QFileInfo(scratch.path).lastModified();
    if (change == u"bytes") {
        // Byte 100 is touched neither by twoWrites nor by the write at 40 below: a change anywhere
        // in the file must count, not just one where a write goes.
        now[100] = char(now[100] + 1);
        QFile file(scratch.path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(100) && file.write(now.mid(100, 1)) == 1);
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    } else if (change == u"replaced") {
        const QString other = scratch.dir.filePath(u"other"_s);
        // The new file has the same bytes, so its digest would fit. It is written while the old
        // one still exists, so the two are different files to the filesystem, and that alone must
        // refuse the patch.
        QVERIFY(writeFile(other, now));
        QVERIFY(QFile::remove(scratch.path) && QFile::rename(other, scratch.path));
        QFile file(scratch.path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime));
    } else {
        now.append("more");
        QVERIFY(writeFile(scratch.path, now));
    }
    const QByteArray backup = readFile(SideCopies::backupPath(scratch.path));
    // Bytes 40 to 43 lie inside the file in every row, so the refusal has to come from the
    // fingerprint and not from the write.
    const SafePatchResult refused = scratch.apply({{40, "none"_ba}}, first.fingerprint);
    QCOMPARE(refused.outcome, Outcome::ChangedOnDisk);
    QCOMPARE(readFile(scratch.path), now);
    QCOMPARE(readFile(SideCopies::backupPath(scratch.path)), backup);
    // The fingerprint handed back is still the one expected.
    QCOMPARE(refused.fingerprint.digest, first.fingerprint.digest);
}

void TestSafePatch::writeOutsideTheFile_data()
{
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qsizetype>("index"); // of the write outside, -1 when it fits
    // 252 + 4 is 256, the size of the file; a write at 253 would put its last byte at 256, one
    // past the final position 255.
    QTest::newRow("ending at the end") << qint64(252) << qsizetype(-1);
    QTest::newRow("one byte past the end") << qint64(253) << qsizetype(1);
    // This write would end at byte 2, inside the file, so the start needs a check of its own.
    QTest::newRow("before the start") << qint64(-1) << qsizetype(1);
    QTest::newRow("far past the end") << (qint64(1) << 40) << qsizetype(1);
}

void TestSafePatch::writeOutsideTheFile()
{
    QFETCH(qint64, position);
    QFETCH(qsizetype, index);
    Scratch scratch;
    // The write at 4 is good and comes first, with index 0. That the file stays as it was shows
    // that all writes are checked before the first is made.
    const SafePatchResult result = scratch.apply({{4, "four"_ba}, {position, "last"_ba}});
    if (index < 0) {
        QCOMPARE(result.outcome, Outcome::Patched);
        return;
    }
    QCOMPARE(result.outcome, Outcome::OutOfFile);
    QCOMPARE(result.failedWrite, index);
    // Checked before anything is copied or written.
    QCOMPARE(readFile(scratch.path), scratch.before);
    QVERIFY(!QFileInfo::exists(SideCopies::backupPath(scratch.path)));
}

void TestSafePatch::backupIsAskedFor()
{
    Scratch scratch;
    // A folder in the backup's place makes the copy fail, also for root.
    QVERIFY(QDir().mkdir(SideCopies::backupPath(scratch.path)));
    const SafePatchResult asked = scratch.apply(twoWrites);
    QCOMPARE(asked.outcome, Outcome::NeedsBackup);
    QVERIFY(!asked.backedUp);
    QCOMPARE(readFile(scratch.path), scratch.before);

    // The caller's answer: go on without one.
    scratch.options.withoutBackup = true;
    const SafePatchResult done = scratch.apply(twoWrites);
    QCOMPARE(done.outcome, Outcome::Patched);
    QVERIFY(!done.backedUp);
    QCOMPARE(readFile(scratch.path), patched(scratch.before, twoWrites));
    // Going on without a backup must not clear away what stands in its place.
    QVERIFY(QFileInfo(SideCopies::backupPath(scratch.path)).isDir());
}

void TestSafePatch::lockWaitIsAnOption()
{
    Scratch scratch;
    LockedFile other;
    // An open for reading is enough to keep the patch out.
    QVERIFY(other.open(scratch.path, LockedFile::Mode::Read));
    scratch.options.lockWaitMs = 150;
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(scratch.apply(twoWrites).outcome, Outcome::InUse);
    // The lower bound shows that the patch waited out lockWaitMs instead of giving up at the first
    // try.
    QVERIFY(waited.elapsed() >= 150);
    other.close();
#ifndef Q_OS_WIN
    QCOMPARE(readFile(scratch.path), scratch.before);
#endif
    // There is no backup yet, so the lock comes before the copies: a patch that cannot start
    // leaves none behind.
    QVERIFY(!QFileInfo::exists(SideCopies::backupPath(scratch.path)));
    QCOMPARE(scratch.apply(twoWrites).outcome, Outcome::Patched);
}

void TestSafePatch::recoveryTrustsOnlyTheFormat_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<bool>("recognised"); // the format knows the file
    // Whether recovery carries out the journal's changes. The rows with an empty journal and with
    // a link return before this value is compared.
    QTest::addColumn<bool>("finished");
    QTest::newRow("inside the written ranges") << u"inside"_s << true << true;
    QTest::newRow("no change at all") << u"empty"_s << true << false;
    QTest::newRow("a file the format does not know") << u"inside"_s << false << false;
    QTest::newRow("one change outside") << u"outside"_s << true << false;
    QTest::newRow("4,096 changes over the whole file") << u"everywhere"_s << true << false;
    // The journal lies beside the link, not beside the file it leads to: it is not that file's.
    QTest::newRow("beside a link to another file") << u"link"_s << true << false;
}

void TestSafePatch::recoveryTrustsOnlyTheFormat()
{
    QFETCH(QString, journal);
    QFETCH(bool, recognised);
    QFETCH(bool, finished);
    Scratch scratch;
    // The format lets a patch write bytes 8 to 11 and 200 to 203, where twoWrites write.
    const std::vector<ByteRange> ranges{{8, 4}, {200, 4}};
    std::vector<FileWrite> writes = twoWrites;
    if (journal == u"outside") {
        // Bytes 100 to 103 are outside both ranges, while the first two writes are allowed: one
        // foreign change must hold back the whole journal, not just itself.
        writes.push_back({100, "evil"_ba});
    } else if (journal == u"empty") {
        writes.clear();
    } else if (journal == u"everywhere") {
        writes.clear();
        // 64 writes cover the 256 bytes, and 4,032 more at position 0 bring the count to 4,096.
        for (qint64 at = 0; at + 4 <= 256; at += 4)
            writes.push_back({at, "evil"_ba});
        while (writes.size() < 4096)
            writes.push_back({0, "evil"_ba});
    }
    // The file whose bytes are checked at the end. Only in the link row does it differ from the
    // path handed to recovery.
    QString target = scratch.path;
    if (journal == u"link") {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps the file's name as given");
#endif
        // The journal sits beside a link whose target is some other file of the user's.
        target = scratch.dir.filePath(u"other.txt"_s);
        // These are the bytes the journal is made for, so the content would fit; only the place of
        // the journal speaks against it.
        QVERIFY(writeFile(target, scratch.before));
        QVERIFY(QFile::remove(scratch.path));
        QString unsupported;
        const bool made = SpecialFiles::makeSymbolicLink(target, scratch.path, unsupported);
        if (!made && !unsupported.isEmpty())
            QSKIP(qPrintable(unsupported));
        QVERIFY(made);
    }
    // None of the writes is made here, so the file stands as if the save was cut short before its
    // first.
    QVERIFY(journalOf(scratch.before, writes).writeAt(scratch.journal()));
    const JournalRecovery::FormatCheck format =
        recognised ? writableAt(ranges) : [](QByteArrayView) { return WritableRanges{}; };

    const JournalRecovery::Outcome outcome = JournalRecovery::recoverOnOpen(scratch.path, format, 100);
    if (journal == u"link") {
        QCOMPARE(outcome, JournalRecovery::Outcome::Nothing);
        QCOMPARE(readFile(target), scratch.before);
        QVERIFY(QFileInfo::exists(scratch.journal()));
        return;
    }
    if (journal == u"empty") {
        // Nothing to finish, and nothing to tell: the journal goes.
        QCOMPARE(outcome, JournalRecovery::Outcome::Nothing);
        QCOMPARE(readFile(target), scratch.before);
        QVERIFY(!QFileInfo::exists(scratch.journal()));
        return;
    }
    QCOMPARE(outcome, finished ? JournalRecovery::Outcome::Finished : JournalRecovery::Outcome::Foreign);
    if (finished) {
        QCOMPARE(readFile(scratch.path), patched(scratch.before, writes));
        QVERIFY(!QFileInfo::exists(scratch.journal()));
        return;
    }
    // Nothing written; the journal stays, and a patch refuses to go on beside it.
    QCOMPARE(readFile(target), scratch.before);
    QVERIFY(QFileInfo::exists(scratch.journal()));
    scratch.options.format = format;
    // The patch gets the same format, so its own recovery judges the journal as the call above
    // did. Bytes 8 to 11 are the first of the ranges, so where the format knows the file, the
    // refusal is due to the journal and not to this write.
    const SafePatchResult refused = scratch.apply({{8, "safe"_ba}});
    QCOMPARE(refused.outcome, Outcome::NoJournal);
    QCOMPARE(refused.recovered, JournalRecovery::Outcome::Foreign);
    QCOMPARE(readFile(target), scratch.before);
}

QTEST_GUILESS_MAIN(TestSafePatch)
#include "TestSafePatch.moc"
