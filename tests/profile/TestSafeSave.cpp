#include "lang/LangStrings.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "storage/ContentDigest.h"
#include "storage/FileOrigin.h"
#include "storage/LockedFile.h"
#include "storage/NativePath.h"
#include "storage/SaveJournal.h"
#include "storage/SideCopies.h"
#include "storage/SideFile.h"
#include "support/AnsweredSave.h"
#include "support/CutShortSave.h"
#include "support/LoadedProfile.h"
#include "support/ProfileBuilder.h"
#include "support/RecordingMessages.h"
#include "support/SpecialFiles.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#ifdef Q_OS_WIN
#include "storage/windows/WidePath.h"

#include <windows.h>
#else
#include "storage/posix/InjectedFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// The typical profile, loaded.
struct Session : LoadedProfile
{
    Session() : LoadedProfile(ProfileBuilder::typical().build()) {}

    QString original() const { return profile.path() + u".original"_s; }
    QString journal() const { return profile.path() + u".journal"_s; }

    // Ticks achievement `id` and saves.
    SaveResult tick(qint32 id, qint32 value = 1)
    {
        table.locateId(id);
        table.setField(AchievementTable::IsSet, value);
        return saveAnswering(document, messages);
    }

    QStringList files() const
    {
        return QDir(profile.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }

    const ProfileBuilder builder = ProfileBuilder::typical();
};

QByteArray withFlag(const ProfileBuilder& builder, QByteArray bytes, qint32 id, qint32 value)
{
    ProfileBuilder::patchInt32(bytes, builder.flagPos(id), value);
    return bytes;
}

#ifdef Q_OS_WIN
// The last-write time of `path` in full (FILETIME, 100 ns steps), read or set through a handle
// that lets others go on using the file.
bool fileTime(const QString& path, FILETIME& written, bool set)
{
    const HANDLE handle =
        ::CreateFileW(widePath(path).c_str(), set ? FILE_WRITE_ATTRIBUTES : FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok =
        set ? ::SetFileTime(handle, nullptr, nullptr, &written) : ::GetFileTime(handle, nullptr, nullptr, &written);
    ::CloseHandle(handle);
    return ok;
}
#endif

// Keeps a file's modification time across a change, as `touch -r` does.
bool keepTimeOf(const QString& path, const std::function<void()>& change)
{
#ifdef Q_OS_WIN
    FILETIME written{};
    if (!fileTime(path, written, false))
        return false;
    change();
    return fileTime(path, written, true);
#else
    struct stat before
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &before) != 0)
        return false;
    change();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
#endif
}

// Renames `from` over `to`, as another program that saves through a temporary file does.
bool renameOver(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return ::MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

} // namespace

class TestSafeSave : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        LangStrings::instance().setText(
            u"Warning=Warning\r\nCANT_BACKUP=Can't backup selected profile. Continue?\r\n"
            u"CANT_WRITE_FILE=Can't open file '%s' for writing.\r\n"
            u"PROFILE_CHANGED=changed %s\r\nJOURNAL_FINISHED=finished %s\r\nJOURNAL_FOREIGN=foreign %s\r\n"
            u"JOURNAL_PENDING=pending %s\r\nSAVE_NOT_CONFIRMED=not confirmed %s"_s);
    }

    void digestIsStable_data();
    void digestIsStable();
    void digestSeesEveryChange();
    void changeUnderTheSameStamp_data();
    void changeUnderTheSameStamp();
    void backupNeverFollowsTheName_data();
    void backupNeverFollowsTheName();
    void sideFileOpensOnlyItsOwnName();
    void backupTakesProfilePermissions();
    void originalIsKeptOnce();
    void journalOnOpen_data();
    void journalOnOpen();
    void plantedJournalWritesNothing_data();
    void plantedJournalWritesNothing();
    void everyNameSeesTheSameJournal_data();
    void everyNameSeesTheSameJournal();
    void saveCutShortThatMustWait();
    void entriesThatChangeNothingWriteNothing_data();
    void entriesThatChangeNothingWriteNothing();
#ifndef Q_OS_WIN
    void hardLinkedNamesShareTheJournal();
    void stateJournalOfAnEarlierFileWritesNothing();
#endif
    void damagedLoadKeepsTheCopies();
    void flushThatFailsIsTold();
    void eachQuestionAskedOnceInTurn_data();
    void eachQuestionAskedOnceInTurn();
};

// Bytes without a simple pattern, the same on every run.
static QByteArray patterned(qsizetype size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(i * 7 + (i >> 3)));
    return bytes;
}

void TestSafeSave::digestIsStable_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<quint64>("digest");
    // Journals are read by other builds of either program, and the Windows build compiles the
    // hash from its header while Linux links the library: the values are fixed, here for lengths
    // at the cuts between XXH3's paths for short inputs (16, 128, 240 bytes), its streaming
    // buffer (256) and its block (1 KiB).
    QTest::newRow("empty") << qsizetype(0) << quint64(0x2d06800538d394c2ULL);
    QTest::newRow("1") << qsizetype(1) << quint64(0xc44bdff4074eecdbULL);
    QTest::newRow("16") << qsizetype(16) << quint64(0xc4b97053044ed655ULL);
    QTest::newRow("17") << qsizetype(17) << quint64(0xfa8112ca470ffc9dULL);
    QTest::newRow("128") << qsizetype(128) << quint64(0x21eba62914e61259ULL);
    QTest::newRow("129") << qsizetype(129) << quint64(0x4c5204f73632c1caULL);
    QTest::newRow("240") << qsizetype(240) << quint64(0x21ecbd55f2201088ULL);
    QTest::newRow("241") << qsizetype(241) << quint64(0x14d2ef1929c20074ULL);
    QTest::newRow("256") << qsizetype(256) << quint64(0x43af63c4943d145cULL);
    QTest::newRow("257") << qsizetype(257) << quint64(0x15bc1cc319db1e4fULL);
    QTest::newRow("1024") << qsizetype(1024) << quint64(0xaafe3582686eb30eULL);
    QTest::newRow("1025") << qsizetype(1025) << quint64(0xc33726655b5d4ce2ULL);
    QTest::newRow("5000") << qsizetype(5000) << quint64(0xf3231fce973dc52dULL);
}

void TestSafeSave::digestIsStable()
{
    QFETCH(qsizetype, size);
    QFETCH(quint64, digest);
    const QByteArray input = patterned(size);
    ContentDigest whole;
    whole.add(input);
    QCOMPARE(whole.value(), digest);
    // Fed in pieces, however cut, it comes out the same.
    for (qsizetype cut = 0; cut <= input.size(); cut += 1 + cut / 8) {
        ContentDigest pieces;
        pieces.add(QByteArrayView(input).first(cut));
        pieces.add(QByteArrayView(input).sliced(cut));
        QCOMPARE(pieces.value(), digest);
    }
}

void TestSafeSave::digestSeesEveryChange()
{
    const QByteArray input = patterned(2100);
    ContentDigest original;
    original.add(input);
    // Any one bit, anywhere.
    for (qsizetype at = 0; at < input.size(); ++at) {
        QByteArray changed = input;
        changed[at] = char(changed[at] ^ (1 << (at % 8)));
        ContentDigest digest;
        digest.add(changed);
        QVERIFY2(digest.value() != original.value(), qPrintable(QString::number(at)));
    }
    // Two stripes swapped, within a block and across blocks; zeros added at the end.
    for (const auto& [a, b] : {std::pair{0, 64}, std::pair{64, 1088}}) {
        QByteArray swapped = input;
        std::swap_ranges(swapped.begin() + a, swapped.begin() + a + 64, swapped.begin() + b);
        ContentDigest digest;
        digest.add(swapped);
        QVERIFY(digest.value() != original.value());
    }
    ContentDigest longer;
    longer.add(input + QByteArray(1, '\0'));
    QVERIFY(longer.value() != original.value());
}

void TestSafeSave::changeUnderTheSameStamp_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("edited in place, time put back") << u"in place"_s;
    QTest::newRow("replaced by a same-size file, time put back") << u"renamed over"_s;
}

void TestSafeSave::changeUnderTheSameStamp()
{
    QFETCH(QString, change);
    // Another editor ticks achievement 5 in the same second (or with its time restored); our
    // save of achievement 9 must not write over it.
    Session session;
    const QString path = session.profile.path();
    const QByteArray theirs = withFlag(session.builder, session.builder.build(), 5, 77);
    QVERIFY(keepTimeOf(path, [&] {
        if (change == u"in place") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(theirs);
        } else {
            TempProfile other(theirs);
            QVERIFY(renameOver(other.path(), path));
        }
    }));
    QCOMPARE(session.tick(9), SaveResult::ChangedOnDisk);
    QCOMPARE(session.messages.messages, QStringList{u"changed "_s + QDir::toNativeSeparators(path)});
    QCOMPARE(session.profile.read(), theirs);
    QVERIFY(!QFile::exists(session.backup()));
}

void TestSafeSave::backupNeverFollowsTheName_data()
{
    QTest::addColumn<QString>("thing");
    QTest::addColumn<bool>("asks");
    QTest::newRow("link to a file elsewhere") << u"link"_s << false;
    QTest::newRow("dangling link") << u"dangling"_s << false;
    QTest::newRow("link to the profile") << u"self"_s << false;
    QTest::newRow("FIFO") << u"fifo"_s << true;
    QTest::newRow("folder") << u"folder"_s << true;
    QTest::newRow("stale temporary copy") << u"stale"_s << false;
}

void TestSafeSave::backupNeverFollowsTheName()
{
    QFETCH(QString, thing);
    QFETCH(bool, asks);
    Session session;
    const auto removeThing = qScopeGuard([&] { SpecialFiles::remove(session.backup()); });
    const QByteArray before = session.profile.read();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u".bashrc"_s);
    const QByteArray targetBytes = "export PATH=/usr/bin\n";
    // Where this system cannot make the thing, the row says so and why.
    QString unsupported;
    bool made = true;
    if (thing == u"link") {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(targetBytes) == targetBytes.size());
        file.close();
        made = SpecialFiles::makeSymbolicLink(target, session.backup(), unsupported);
    } else if (thing == u"dangling") {
        made = SpecialFiles::makeSymbolicLink(target, session.backup(), unsupported);
    } else if (thing == u"self") {
        made = SpecialFiles::makeSymbolicLink(session.profile.path(), session.backup(), unsupported);
    } else if (thing == u"fifo") {
        made = SpecialFiles::makeFifo(session.backup(), unsupported);
    } else if (thing == u"folder") {
        QVERIFY(QDir().mkdir(session.backup()));
    } else {
        TempProfile::readFile(session.backup());
        QFile stale(SideCopies::temporaryPath(session.backup()));
        QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("half a cop") == 10);
    }
    if (!made && !unsupported.isEmpty())
        QSKIP(qPrintable(unsupported));
    QVERIFY(made);
    // Wine renames over a link only where it could delete the file the link leads to, and the
    // save holds the profile without delete sharing: the backup cannot be made there.
    if (thing == u"self" && SpecialFiles::underWine())
        asks = true;

    session.messages.answerOk = false;
    QCOMPARE(session.tick(9), asks ? SaveResult::NeedsBackup : SaveResult::Saved);
    QCOMPARE(session.messages.questions.size(), asks ? 1 : 0);
    if (asks) {
        // Not touched, and nothing written.
        QCOMPARE(session.profile.read(), before);
        if (thing == u"folder")
            QVERIFY(QFileInfo(session.backup()).isDir());
        else if (thing == u"fifo")
            QVERIFY(QFileInfo(session.backup()).isSymLink() || !QFileInfo(session.backup()).isFile());
        return;
    }
    // The backup is a regular file of its own holding the profile as it was.
    const QFileInfo info(session.backup());
    QVERIFY(!info.isSymLink() && info.isFile());
    QCOMPARE(TempProfile::readFile(session.backup()), before);
    QCOMPARE(ProfileBuilder::int32At(session.profile.read(), session.builder.flagPos(9)), 1);
    if (thing == u"link")
        QCOMPARE(TempProfile::readFile(target), targetBytes);
    if (thing == u"dangling")
        QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!QFileInfo::exists(SideCopies::temporaryPath(session.backup())));
}

// Where the folder takes no new file, an existing backup is rewritten in place, and a journal is
// read where it lies: neither may reach through a link to the file it points to.
void TestSafeSave::sideFileOpensOnlyItsOwnName()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u".bashrc"_s);
    const QByteArray targetBytes = "export PATH=/usr/bin\n";
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(targetBytes) == targetBytes.size());
    file.close();
    const QString link = folder.filePath(u"Profile.MassEffectProfile.backup"_s);
    QString unsupported;
    const bool made = SpecialFiles::makeSymbolicLink(target, link, unsupported);
    const auto removeLink = qScopeGuard([&] { SpecialFiles::remove(link); });
    if (!made && !unsupported.isEmpty())
        QSKIP(qPrintable(unsupported));
    QVERIFY(made);

    SideFile side;
    QVERIFY(!side.openExisting(link));
    QByteArray bytes;
    QVERIFY(!SideFile::readRegular(link, 1024, bytes));
    QCOMPARE(TempProfile::readFile(target), targetBytes);

    // The file itself, under its own name, opens.
    const QString plain = folder.filePath(u"Profile.MassEffectProfile.journal"_s);
    QFile plainFile(plain);
    QVERIFY(plainFile.open(QIODevice::WriteOnly) && plainFile.write("journal") == 7);
    plainFile.close();
    QVERIFY(SideFile::readRegular(plain, 1024, bytes));
    QCOMPARE(bytes, QByteArray("journal"));
    QVERIFY(side.openExisting(plain));
    QVERIFY(side.write("J", 1));
    side.close();
    QCOMPARE(TempProfile::readFile(plain), QByteArray("Journal"));
}

void TestSafeSave::backupTakesProfilePermissions()
{
#ifdef Q_OS_WIN
    QSKIP("Windows files have no permission bits: a new copy takes the access rules of the profile's folder");
#endif
    Session session;
    QVERIFY(QFile::setPermissions(session.profile.path(), QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(session.tick(9), SaveResult::Saved);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QCOMPARE(QFile::permissions(session.backup()), ownerOnly);
    QCOMPARE(QFile::permissions(session.original()), ownerOnly);
}

void TestSafeSave::originalIsKeptOnce()
{
    Session session;
    const QByteArray first = session.profile.read();
    QCOMPARE(session.tick(9), SaveResult::Saved);
    QCOMPARE(session.tick(10), SaveResult::Saved);
    const QByteArray beforeLast = session.profile.read();
    QCOMPARE(session.tick(11), SaveResult::Saved);
    QCOMPARE(TempProfile::readFile(session.original()), first);
    // The backup is the state before the last save only.
    QCOMPARE(TempProfile::readFile(session.backup()), beforeLast);

    // An original that is there already, even one of other bytes, stays as it is.
    Session other;
    QFile existing(other.original());
    QVERIFY(existing.open(QIODevice::WriteOnly) && existing.write("kept") == 4);
    existing.close();
    QCOMPARE(other.tick(9), SaveResult::Saved);
    QCOMPARE(TempProfile::readFile(other.original()), QByteArray("kept"));
    QCOMPARE(other.files().size(), 3);
}

void TestSafeSave::journalOnOpen_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("finished");
    QTest::newRow("torn journal, no write made") << u"torn"_s << false;
    QTest::newRow("complete journal, no write made") << u"none written"_s << true;
    QTest::newRow("complete journal, half written") << u"half written"_s << true;
    QTest::newRow("complete journal, all written") << u"all written"_s << true;
    QTest::newRow("journal of another file") << u"foreign"_s << false;
}

void TestSafeSave::journalOnOpen()
{
    QFETCH(QString, state);
    QFETCH(bool, finished);
    Session session;
    const QByteArray before = session.profile.read();
    QByteArray after = withFlag(session.builder, before, 9, 1);
    after = withFlag(session.builder, after, 40, 1);

    // The journal a save of achievements 9 and 40 writes before its first write.
    SaveJournal journal = journalOf(before, after);
    if (state == u"foreign")
        journal.size += 1;
    QVERIFY(journal.writeAt(SaveJournal::pathOf(session.profile.path())));
    if (state == u"torn") {
        QVERIFY(QFile::resize(session.journal(), QFileInfo(session.journal()).size() - 3));
    } else if (state == u"half written") {
        session.profile.write(withFlag(session.builder, before, 9, 1));
    } else if (state == u"all written") {
        session.profile.write(after);
    }
    const QByteArray onDisk = session.profile.read();

    session.messages = RecordingMessages();
    QVERIFY(session.load());
    if (finished) {
        QCOMPARE(session.profile.read(), after);
        QCOMPARE(session.messages.messages,
                 QStringList{u"finished "_s + QDir::toNativeSeparators(session.profile.path())});
    } else {
        QCOMPARE(session.profile.read(), onDisk);
        QCOMPARE(session.messages.messages,
                 state == u"foreign" ? QStringList{u"foreign "_s + QDir::toNativeSeparators(session.journal())}
                                     : QStringList{});
    }
    QCOMPARE(session.table.locateId(9) ? session.table.currentRecord().isSet : std::nullopt,
             std::optional<qint32>(finished ? 1 : 0));
    if (state != u"foreign") {
        QVERIFY(!QFileInfo::exists(session.journal()));
        QCOMPARE(session.tick(12), SaveResult::Saved);
        return;
    }
    // A journal that is not this profile's stays, and so the profile is not saved over it.
    QVERIFY(QFileInfo::exists(session.journal()));
    session.messages = RecordingMessages();
    QCOMPARE(session.tick(12), SaveResult::NoJournal);
    QCOMPARE(session.messages.messages, QStringList{u"foreign "_s + QDir::toNativeSeparators(session.journal())});
    QCOMPARE(session.profile.read(), onDisk);
}

void TestSafeSave::plantedJournalWritesNothing_data()
{
    QTest::addColumn<QString>("plant");
    QTest::newRow("the name a link to another file") << u"link"_s;
    QTest::newRow("a change outside the written positions") << u"header"_s;
    QTest::newRow("a change in a counter's required value") << u"required"_s;
    QTest::newRow("a file that is no profile") << u"no profile"_s;
    QTest::newRow("4,096 changes over the header") << u"4096"_s;
}

void TestSafeSave::plantedJournalWritesNothing()
{
    // A journal with every checksum right, planted by anything that can write beside the profile:
    // an open finishes a save only into a profile, and only at the positions a save writes.
    QFETCH(QString, plant);
    Session session;
    QString target = session.profile.path();
    QByteArray content = session.profile.read();
    if (plant == u"link" || plant == u"no profile") {
        content = QByteArrayLiteral("# ~/.bashrc\nexport PATH=$HOME/bin:$PATH\n") + QByteArray(64, '#');
        QVERIFY(QFile::remove(target));
        if (plant == u"link")
            target = session.profile.dir() + u"/bashrc"_s;
        TempProfile::writeFile(target, content);
        QString unsupported;
        if (plant == u"link" && !SpecialFiles::makeSymbolicLink(target, session.profile.path(), unsupported)) {
            if (!unsupported.isEmpty())
                QSKIP(qPrintable(unsupported));
            QFAIL("no link made");
        }
    }
    std::vector<qint64> positions{0};
    if (plant == u"required")
        positions = {session.builder.blockPos(0) + ProfileReader::RequiredValueOffset};
    if (plant == u"4096") {
        positions.clear();
        for (qint64 i = 0; i < 4096; ++i)
            positions.push_back(std::min<qint64>(i * 4, session.builder.anchorPos() - 4));
    }
    SaveJournal journal;
    journal.size = content.size();
    QByteArray after = content;
    for (const qint64 position : positions) {
        SaveJournal::Change change;
        change.position = position;
        std::copy_n(content.constData() + position, 4, change.before.begin());
        change.after = {'e', 'v', 'i', 'l'};
        std::copy(change.after.begin(), change.after.end(), after.begin() + position);
        journal.changes.push_back(change);
    }
    journal.digestBefore = ContentDigest::of(content);
    journal.digestAfter = ContentDigest::of(after);
    QVERIFY(journal.writeAt(SaveJournal::pathOf(session.profile.path())));

    session.messages = RecordingMessages();
    session.load();
    QCOMPARE(TempProfile::readFile(target), content);
    QVERIFY(QFileInfo::exists(session.journal()));
    // A journal beside a link is no journal of the file the link leads to: it is not even read.
    if (plant != u"link")
        QCOMPARE(session.messages.messages.value(0), u"foreign "_s + NativePath::display(session.journal()));
    if (target == session.profile.path() && plant != u"no profile") {
        // Nor does a save go on beside it.
        QCOMPARE(session.tick(12), SaveResult::NoJournal);
        QCOMPARE(session.profile.read(), content);
    }
}

void TestSafeSave::everyNameSeesTheSameJournal_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("cutThroughLink"); // the save cut short went through the link
    QTest::newRow("link at the name, cut short through it") << u"name"_s << true;
    QTest::newRow("link at the name, cut short through the real path") << u"name"_s << false;
    QTest::newRow("linked folder, cut short through it") << u"folder"_s << true;
    QTest::newRow("linked folder, cut short through the real path") << u"folder"_s << false;
}

void TestSafeSave::everyNameSeesTheSameJournal()
{
    // Players link save folders to another disk: whichever name a save went through, the next
    // open by any name finishes it, and the copies sit beside the real file.
    QFETCH(QString, link);
    QFETCH(bool, cutThroughLink);
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the profile's name as given");
#endif
    Session session;
    const QString real = session.profile.path();
    const QString linked = session.profile.dir() + u"/linked/Profile.MassEffectProfile"_s;
    QString unsupported;
    if (link == u"name")
        QVERIFY(QDir(session.profile.dir()).mkdir(u"linked"_s));
    const bool made =
        link == u"name"
            ? SpecialFiles::makeSymbolicLink(real, linked, unsupported)
            : SpecialFiles::makeSymbolicLink(session.profile.dir(), session.profile.dir() + u"/linked"_s, unsupported);
    if (!made && !unsupported.isEmpty())
        QSKIP(qPrintable(unsupported));
    QVERIFY(made);

    // A save of achievement 9 through one name, killed after its journal and before its writes.
    AchievementTable table;
    RecordingMessages messages;
    ProfileDocument first(table);
    QCOMPARE(messages.take(first.load(cutThroughLink ? linked : real)), LoadResult::Loaded);
    const QByteArray before = session.profile.read();
    table.locateId(9);
    table.setField(AchievementTable::IsSet, 1);
    QCOMPARE(messages.take(first.save()), SaveResult::Saved);
    QCOMPARE(first.backupPath(), session.backup());
    const QByteArray after = session.profile.read();
    QCOMPARE(after, withFlag(session.builder, after, 9, 1));
    const SaveJournal journal = journalOf(before, after);
    session.profile.write(before);
    QVERIFY(journal.writeAt(SaveJournal::pathOf(real)));

    // Opened by the other name, the save is finished first, then an edit made there stays.
    session.messages = RecordingMessages();
    const QString other = cutThroughLink ? real : linked;
    QCOMPARE(session.messages.take(session.document.load(other)), LoadResult::Loaded);
    QCOMPARE(session.messages.messages, QStringList{u"finished "_s + NativePath::display(other)});
    QCOMPARE(session.profile.read(), after);
    QVERIFY(!QFileInfo::exists(session.journal()));
    QCOMPARE(session.tick(12), SaveResult::Saved);
    QCOMPARE(TempProfile::readFile(session.backup()), after);
    QVERIFY(!QFileInfo::exists(linked + u".journal"_s));
    QVERIFY(!QFileInfo::exists(linked + u".backup"_s) || link == u"folder");
}

void TestSafeSave::saveCutShortThatMustWait()
{
    Session session;
    const QByteArray before = session.profile.read();
    const QByteArray after = withFlag(session.builder, withFlag(session.builder, before, 9, 1), 40, 1);
    QVERIFY(journalOf(before, after).writeAt(session.journal()));
    const QByteArray half = withFlag(session.builder, before, 9, 1);
    session.profile.write(half);
    session.document.setLockWait(50);
    {
        // Another program holds the profile: the open says so, and no save starts over half a save.
        LockedFile other;
        QVERIFY(other.open(session.profile.path(), LockedFile::Mode::Read));
        session.messages = RecordingMessages();
        session.load();
        QVERIFY(session.document.saveCutShort());
        // First the save cut short, then the load's own word on the file in use.
        QCOMPARE(session.messages.messages.size(), 2);
        QCOMPARE(session.messages.messages.first(), u"pending "_s + NativePath::display(session.profile.path()));
        session.messages = RecordingMessages();
        QCOMPARE(session.messages.take(session.document.save()), SaveResult::SaveCutShort);
        QCOMPARE(session.messages.messages, QStringList{u"pending "_s + NativePath::display(session.profile.path())});
    }
    QCOMPARE(session.profile.read(), half);
    session.messages = RecordingMessages();
    QVERIFY(session.load());
    QVERIFY(!session.document.saveCutShort());
    QCOMPARE(session.messages.messages, QStringList{u"finished "_s + NativePath::display(session.profile.path())});
    QCOMPARE(session.profile.read(), after);
}

void TestSafeSave::entriesThatChangeNothingWriteNothing_data()
{
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("inStateFolder");
    for (const bool state : {false, true}) {
        const char* where = state ? "in the state folder" : "beside the profile";
        QTest::addRow("header bytes repeated, %s", where) << u"header"_s << state;
        QTest::addRow("a profile's bytes over a file that is none, %s", where) << u"copied profile"_s << state;
        QTest::addRow("thousands of 0xAA repeated, %s", where) << u"0xAA"_s << state;
    }
}

void TestSafeSave::entriesThatChangeNothingWriteNothing()
{
    // Entries whose old and new bytes agree claim that the file holds those bytes; a replay would
    // write them wherever it holds others. Beside one real change of a flag, such a journal is
    // foreign: nothing is written, into a profile or into a file that is none.
    QFETCH(QString, entries);
    QFETCH(bool, inStateFolder);
    Session session;
    const QString target = session.profile.path();
    const QByteArray profileBytes = session.profile.read();
    QByteArray content = profileBytes;
    if (entries == u"copied profile") {
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char((i * 131 + 7) % 251);
        session.profile.write(content);
    }
    SaveJournal journal;
    journal.size = content.size();
    const auto repeat = [&](qint64 position, const QByteArray& bytes) {
        SaveJournal::Change change;
        change.position = position;
        std::copy_n(bytes.constData(), 4, change.before.begin());
        change.after = change.before;
        journal.changes.push_back(change);
    };
    if (entries == u"header") {
        repeat(0, "PWND");
        repeat(16, "HACK");
    } else if (entries == u"copied profile") {
        for (qint64 at = 0; at + 4 <= session.builder.flagPos(9); at += 4)
            repeat(at, profileBytes.mid(at, 4));
    } else {
        // Over the opaque bytes behind the flags, which leave the profile one.
        for (qint64 at = session.builder.flagsEnd(); at + 4 <= content.size(); at += 4)
            repeat(at, QByteArray(4, '\xAA'));
    }
    // The one real change: achievement 9 ticked.
    SaveJournal::Change tick;
    tick.position = session.builder.flagPos(9);
    std::copy_n(content.constData() + tick.position, 4, tick.before.begin());
    tick.after = {1, 0, 0, 0};
    journal.changes.push_back(tick);
    std::sort(journal.changes.begin(), journal.changes.end(),
              [](const SaveJournal::Change& a, const SaveJournal::Change& b) { return a.position < b.position; });
    // Digests that fit, as a planted journal's would.
    QByteArray before = content;
    QByteArray after = content;
    for (const SaveJournal::Change& change : journal.changes) {
        std::copy(change.before.begin(), change.before.end(), before.begin() + change.position);
        std::copy(change.after.begin(), change.after.end(), after.begin() + change.position);
    }
    journal.digestBefore = ContentDigest::of(before);
    journal.digestAfter = ContentDigest::of(after);
    journal.origin = FileOrigin::ofPath(target);
    const QString journalPath =
        inStateFolder ? SaveJournal::statePathOf(FileIdentity::ofPath(target)) : SaveJournal::pathOf(target);
    QVERIFY(QDir().mkpath(QFileInfo(journalPath).absolutePath()));
    QVERIFY(journal.writeAt(journalPath));

    session.messages = RecordingMessages();
    session.messages.take(session.document.load(target));
    QCOMPARE(session.profile.read(), content);
    QVERIFY(!session.messages.messages.contains(u"finished "_s + NativePath::display(target)));
    // One beside the profile stays and is told of; one in the state folder, which is the program's
    // own, goes.
    QCOMPARE(QFileInfo::exists(journalPath), !inStateFolder);
    if (!inStateFolder)
        QCOMPARE(session.messages.messages.value(0), u"foreign "_s + NativePath::display(journalPath));
    QFile::remove(journalPath);
}

#ifndef Q_OS_WIN
void TestSafeSave::hardLinkedNamesShareTheJournal()
{
    // P and Q are two names of one file. A save through P is cut short after its writes (its
    // flush fails, so its journal stays); an edit through Q must finish it first, and the next
    // open through P must not undo Q's edit.
    Session session;
    const QString p = session.profile.path();
    const QString q = session.profile.dir() + u"/Q.MassEffectProfile"_s;
    QCOMPARE(::link(QFile::encodeName(p).constData(), QFile::encodeName(q).constData()), 0);
    const QByteArray first = session.profile.read();
    InjectedFaults::fail(InjectedFaults::Call::FileFlush, EIO, "/Profile.MassEffectProfile");
    const auto clearFaults = qScopeGuard([] { InjectedFaults::clear(); });
    QCOMPARE(session.tick(9), SaveResult::NotFlushed);
    InjectedFaults::clear();

    AchievementTable table;
    RecordingMessages messages;
    ProfileDocument throughQ(table);
    QCOMPARE(messages.take(throughQ.load(q)), LoadResult::Loaded);
    QCOMPARE(messages.messages, QStringList{u"finished "_s + NativePath::display(q)});
    table.locateId(9);
    table.setField(AchievementTable::IsSet, 0);
    QCOMPARE(saveAnswering(throughQ, messages), SaveResult::Saved);
    const QByteArray afterQ = TempProfile::readFile(q);
    QCOMPARE(afterQ, first);

    session.messages = RecordingMessages();
    QVERIFY(session.load());
    QCOMPARE(session.messages.messages, QStringList{});
    QCOMPARE(session.profile.read(), afterQ);
    QVERIFY(!QFileInfo::exists(session.journal()));
    QVERIFY(!QFileInfo::exists(SaveJournal::statePathOf(FileIdentity::ofPath(p))));
}

void TestSafeSave::stateJournalOfAnEarlierFileWritesNothing()
{
    // A save killed where the folder takes no journal leaves one in the state folder, named from
    // the file's identity. The profile is deleted, and a copy of it as it was before that save
    // gets the freed identity: the journal is of another file and finishes nothing in the copy.
    Session session;
    const QByteArray before = session.profile.read();
    InjectedFaults::fail(InjectedFaults::Call::CreateNew, EACCES, "/Profile.MassEffectProfile.journal");
    InjectedFaults::fail(InjectedFaults::Call::FileFlush, EIO, "/Profile.MassEffectProfile");
    const auto clearFaults = qScopeGuard([] { InjectedFaults::clear(); });
    QCOMPARE(session.tick(9), SaveResult::NotFlushed);
    InjectedFaults::clear();
    const QString left = SaveJournal::statePathOf(FileIdentity::ofPath(session.profile.path()));
    SaveJournal journal;
    QCOMPARE(SaveJournal::read(left, journal), SaveJournal::Found::Valid);
    QVERIFY(QFile::remove(session.profile.path()));

    // The copy, made later in another folder. Where the system gives it another inode, the
    // journal is moved to its name, keeping what it says of the file it was made for.
    const TempProfile copy(before);
    const FileIdentity inherited = FileIdentity::ofPath(copy.path());
    const QString inheritedPath = SaveJournal::statePathOf(inherited);
    journal.origin.identity = inherited;
    QVERIFY(QFile::remove(left));
    QVERIFY(journal.writeAt(inheritedPath));

    AchievementTable table;
    RecordingMessages messages;
    ProfileDocument document(table);
    QCOMPARE(messages.take(document.load(copy.path())), LoadResult::Loaded);
    QCOMPARE(messages.messages, QStringList{});
    QCOMPARE(copy.read(), before);
    QVERIFY(!QFileInfo::exists(inheritedPath));
}
#endif

void TestSafeSave::damagedLoadKeepsTheCopies()
{
    Session session;
    const QByteArray first = session.profile.read();
    QCOMPARE(session.tick(9), SaveResult::Saved);
    const QByteArray good = TempProfile::readFile(session.backup());
    QCOMPARE(good, first);

    // The profile cut short inside its flags: what loads can be saved, but it is no copy to keep.
    session.profile.write(session.profile.read().left(session.builder.flagPos(40) + 2));
    QVERIFY(!session.load());
    session.messages = RecordingMessages();
    QCOMPARE(session.tick(3), SaveResult::Saved);
    QVERIFY(session.document.keptBackup());
    QCOMPARE(TempProfile::readFile(session.backup()), good);
    QCOMPARE(TempProfile::readFile(session.original()), first);

    // A whole load makes the backup again.
    session.profile.write(first);
    QVERIFY(session.load());
    QCOMPARE(session.tick(10), SaveResult::Saved);
    QVERIFY(!session.document.keptBackup());
    QCOMPARE(TempProfile::readFile(session.backup()), first);
}

void TestSafeSave::flushThatFailsIsTold()
{
#ifdef Q_OS_WIN
    QSKIP("the flush error is injected through the posix layer");
#else
    Session session;
    const auto clear = qScopeGuard([] { InjectedFaults::clear(); });
    InjectedFaults::fail(InjectedFaults::Call::FileFlush, EIO,
                         QFile::encodeName(QFileInfo(session.profile.path()).fileName()));
    session.messages = RecordingMessages();
    QCOMPARE(session.tick(9), SaveResult::NotFlushed);
    // What is true: the values are in the file, the disk has not confirmed them, the next open
    // finishes the save.
    QCOMPARE(session.messages.messages, QStringList{u"not confirmed "_s + NativePath::display(session.profile.path())});
    QVERIFY(session.messages.errors.isEmpty());
    const QByteArray written = session.profile.read();
    QCOMPARE(ProfileBuilder::int32At(written, session.builder.flagPos(9)), 1);
    InjectedFaults::clear();
    session.messages = RecordingMessages();
    QVERIFY(session.load());
    QCOMPARE(session.messages.messages, QStringList{u"finished "_s + NativePath::display(session.profile.path())});
    QCOMPARE(session.profile.read(), written);
#endif
}

void TestSafeSave::eachQuestionAskedOnceInTurn_data()
{
    QTest::addColumn<bool>("noBackup");
    QTest::addColumn<bool>("noJournal");
    QTest::addColumn<bool>("answerOk");
    for (const bool noBackup : {false, true}) {
        for (const bool noJournal : {false, true}) {
            for (const bool answerOk : {false, true}) {
                QTest::addRow("%s backup, %s journal, %s", noBackup ? "no" : "a", noJournal ? "no" : "a",
                              answerOk ? "OK" : "Cancel")
                    << noBackup << noJournal << answerOk;
            }
        }
    }
}

// The save's one conversation: where no backup can be made it asks about the backup, then, where
// no journal can be made either, about the journal; each once, and a Cancel writes nothing.
void TestSafeSave::eachQuestionAskedOnceInTurn()
{
#ifdef Q_OS_WIN
    QSKIP("the journal's failure is injected through the posix layer");
#else
    QFETCH(bool, noBackup);
    QFETCH(bool, noJournal);
    QFETCH(bool, answerOk);
    Session session;
    const QByteArray before = session.profile.read();
    // A folder where the backup goes: there is "one from before", which cannot be replaced.
    if (noBackup)
        QVERIFY(QDir().mkdir(session.backup()));
    const auto clear = qScopeGuard([] { InjectedFaults::clear(); });
    if (noJournal)
        InjectedFaults::fail(InjectedFaults::Call::CreateNew, EACCES, ".journal");
    session.messages = RecordingMessages();
    session.messages.answerOk = answerOk;

    const SaveResult result = session.tick(9);
    const QString warning = GetString(u"WARNING") + u'|';
    QStringList asked;
    if (noBackup)
        asked.append(warning + GetString(u"CANT_BACKUP"));
    if (noJournal && (answerOk || !noBackup))
        asked.append(warning + Notice::withPath(u"NO_JOURNAL"_s, NativePath::display(session.profile.path())).text());
    QCOMPARE(session.messages.questions, asked);
    const SaveResult expected = answerOk || (!noBackup && !noJournal) ? SaveResult::Saved
                                : noBackup                            ? SaveResult::NeedsBackup
                                                                      : SaveResult::NeedsJournal;
    QCOMPARE(result, expected);
    QCOMPARE(session.profile.read() == before, expected != SaveResult::Saved);
#endif
}

QTEST_GUILESS_MAIN(TestSafeSave)
#include "TestSafeSave.moc"
