#include "ZipResource/ZipResource.h"
#include "support/ZipArchives.h"
#include "support/ZipResults.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QResource>
#include <QTest>
#include <memory>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using ZipArchives::makeArchive;
using ZipResults::errorOf;
using ZipResults::valueOf;

// A missing resource gives an empty array instead of an error, so callers check for that before
// they rely on the bytes.
QByteArray embeddedArchive()
{
    const QResource resource(u":/ZIP/ZIPPEDRESOURCE"_s);
    return resource.uncompressedData();
}

// A file that cannot be opened looks the same as an empty one; a caller has to rule out empty
// content for its comparison to mean anything.
QByteArray sourceFile(const QString& name)
{
    QFile file(QStringLiteral(ORVANE_RESOURCES_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Random members for the generated cases: distinct names (some beyond ASCII), contents of random
// bytes or of a few repeated words (which deflate shrinks), one to six of them.
QList<ZipArchives::Member> randomMembers(QRandomGenerator& random)
{
    static const QByteArrayList Words{"miFile",           "=&", "\r\n", "Achievement", " ", "\xd4\xe0\xe9\xeb",
                                      QByteArray(1, '\0')};
    QList<ZipArchives::Member> members;
    const int count = random.bounded(1, 7);
    for (int i = 0; i < count; ++i) {
        QByteArray name = "M" + QByteArray::number(i) + (random.bounded(2) ? "\xc3\xa4" : "") + ".ini";
        QByteArray content;
        const int size = random.bounded(1, 4000);
        if (random.bounded(2)) {
            while (content.size() < size)
                content += Words[random.bounded(Words.size())];
        } else {
            content.resize(size);
            for (char& byte : content)
                byte = static_cast<char>(random.bounded(256));
        }
        members.append({name, content});
    }
    return members;
}

const QString NotFoundPattern = uR"(^(.*) \(([^()]*ZipResource\.cpp), line (\d+)\)$)"_s;

} // namespace

class TestZipResource : public QObject
{
    Q_OBJECT

private slots:
    void languageList();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void missingMember_data();
    void missingMember();
    void missingResource_data();
    void missingResource();
    void damagedArchive_data();
    void damagedArchive();
    void bytesAsStored_data();
    void bytesAsStored();
    void embeddedArchiveIsTheBuiltOne();
    void readsWhatLibzipWrote();
    void damageFailsOrReadsTrue();
};

void TestZipResource::languageList()
{
    QCOMPARE(valueOf(ZipResource::embeddedMember(u"ZippedResource"_s, u"Languages.txt"_s)),
             sourceFile(u"Languages.txt"_s));
}

void TestZipResource::namesIgnoreCase_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("member");

    QTest::newRow("as stored") << u"ZippedResource"_s << u"English.ini"_s;
    QTest::newRow("resource in upper case") << u"ZIPPEDRESOURCE"_s << u"English.ini"_s;
    QTest::newRow("resource in lower case") << u"zippedresource"_s << u"English.ini"_s;
    QTest::newRow("member in upper case") << u"ZippedResource"_s << u"ENGLISH.INI"_s;
    QTest::newRow("member in mixed case") << u"ZippedResource"_s << u"eNGLISH.Ini"_s;
}

void TestZipResource::namesIgnoreCase()
{
    QFETCH(QString, resource);
    QFETCH(QString, member);
    const QByteArray bytes = valueOf(ZipResource::embeddedMember(resource, member));
    QVERIFY(bytes.startsWith("// Menu:\r\nmiFile=&File\r\n"));
    QCOMPARE(bytes, sourceFile(u"English.ini"_s));
}

void TestZipResource::missingMember_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("member");

    const QByteArray archive = makeArchive(
        {{"English.ini", "miFile=&File\r\n"}, {"Empty.ini", ""}, {QByteArray("\xc3\x84rger.txt"), "A umlaut"}});
    QTest::newRow("a language the pack lacks") << embeddedArchive() << u"Klingon.ini"_s;
    QTest::newRow("empty name") << embeddedArchive() << QString();
    QTest::newRow("name with a path") << embeddedArchive() << u"/English.ini"_s;
    QTest::newRow("member of zero length") << archive << u"Empty.ini"_s;
    QTest::newRow("only A to Z fold") << archive << u"\u00e4rger.txt"_s;
}

void TestZipResource::missingMember()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, member);
    QVERIFY(!archive.isEmpty());

    const QString message = errorOf(ZipResource::member(archive, u"ZippedResource"_s, member));
    const QRegularExpressionMatch match = QRegularExpression(NotFoundPattern).match(message);
    QVERIFY2(match.hasMatch(), qPrintable(message));
    QCOMPARE(match.captured(1), u"\r\rFile \""_s + member + u"\" not found in \"ZippedResource\".\r\r"_s);
    QVERIFY(match.captured(3).toInt() > 0);
}

void TestZipResource::missingResource_data()
{
    QTest::addColumn<QString>("resource");
    QTest::newRow("other name") << u"OtherResource"_s;
    QTest::newRow("empty name") << QString();
    QTest::newRow("name with a path") << u"../ZIP/ZippedResource"_s;
    QTest::newRow("the folder above") << u".."_s;
}

void TestZipResource::missingResource()
{
    QFETCH(QString, resource);
    QCOMPARE(errorOf(ZipResource::embeddedMember(resource, u"Languages.txt"_s)),
             u"Resource "_s + resource + u" not found"_s);
}

void TestZipResource::damagedArchive_data()
{
    QTest::addColumn<QByteArray>("archive");

    const QByteArray good = embeddedArchive();
    // On failure QVERIFY returns from this slot, so an empty archive is never indexed below.
    QVERIFY(!good.isEmpty());
    // The byte changed is at offset 30 + 11 + 100 = 141, where 11 is the length of "English.ini".
    // XOR with a nonzero value is certain to change it, and the central directory at the archive's
    // end stays intact.
    QByteArray badData = good;
    // The first member's data start after its 30-byte local header and its name.
    badData[30 + 11 + 100] = static_cast<char>(badData[30 + 11 + 100] ^ 0x5a);

    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("not an archive") << QByteArray("English\r\nRussian");
    // The half that is lost includes the central directory, which a ZIP file keeps at its end.
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("damaged member data") << badData;
}

void TestZipResource::damagedArchive()
{
    QFETCH(QByteArray, archive);
    const QString message = errorOf(ZipResource::member(archive, u"ZippedResource"_s, u"English.ini"_s));
    QVERIFY2(message != u"(no error)"_s, "a damaged archive must fail");
    QVERIFY2(!QRegularExpression(NotFoundPattern).match(message).hasMatch(), qPrintable(message));
    QVERIFY(!message.isEmpty());
}

void TestZipResource::bytesAsStored_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("line ends of every kind") << QByteArray("a\rb\nc\r\n");
    // The length is given because the constructor would otherwise stop at the NUL and keep 4 of
    // the 8 bytes.
    QTest::newRow("nul inside") << QByteArray("a\r\nb\0c\r\n", 8);
    // These bytes are not valid UTF-8, so a detour through decoded text would alter them.
    QTest::newRow("code page 1251") << QByteArray("\xd4\xe0\xe9\xeb \xb8\xa8");
}

// The member comes back byte for byte, stored or deflated: decoding it is the language pack's.
void TestZipResource::bytesAsStored()
{
    QFETCH(QByteArray, content);
    for (const zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        const QByteArray archive = makeArchive({{"Member.txt", content}}, method);
        QCOMPARE(valueOf(ZipResource::member(archive, u"ZippedResource"_s, u"Member.txt"_s)), content);
    }
}

// The archive in the program is the one the build packed: the listed files as they are in
// resources/, the list stored and the language files deflated, and no second compression by rcc.
void TestZipResource::embeddedArchiveIsTheBuiltOne()
{
    const QResource resource(u":/ZIP/ZIPPEDRESOURCE"_s);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    QFile built(QStringLiteral(ORVANE_LANGUAGE_ARCHIVE));
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QByteArray bytes = embeddedArchive();
    QCOMPARE(bytes, built.readAll());

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive)
        zip_source_free(buffer);
    QVERIFY(archive);
    const std::unique_ptr<zip_t, decltype(&zip_discard)> owner(archive, &zip_discard);

    // Each listed language's file, deflated, in the list's order, then the list itself, stored.
    QList<std::pair<QByteArray, zip_uint16_t>> expected;
    for (const QByteArray& name : sourceFile(u"Languages.txt"_s).split('\n'))
        expected.append({name.trimmed() + ".ini", zip_uint16_t(ZIP_CM_DEFLATE)});
    expected.append({"Languages.txt", zip_uint16_t(ZIP_CM_STORE)});
    QCOMPARE(zip_get_num_entries(archive, 0), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
        QCOMPARE(QByteArray(stat.name), expected[i].first);
        QCOMPARE(stat.comp_method, expected[i].second);
        QCOMPARE(stat.encryption_method, zip_uint16_t(ZIP_EM_NONE));

        const QByteArray inResources = sourceFile(QString::fromLatin1(stat.name));
        QVERIFY(!inResources.isEmpty());
        QByteArray content(static_cast<qsizetype>(stat.size), '\0');
        zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        QVERIFY(member);
        const zip_int64_t read = zip_fread(member, content.data(), stat.size);
        zip_fclose(member);
        QCOMPARE(read, zip_int64_t(stat.size));
        QCOMPARE(content, inResources);
    }
}

// Whatever libzip writes, stored or deflated, every member comes back byte for byte by its name.
void TestZipResource::readsWhatLibzipWrote()
{
    QRandomGenerator random(29);
    for (int round = 0; round < 200; ++round) {
        const QList<ZipArchives::Member> members = randomMembers(random);
        const zip_int32_t method = random.bounded(2) ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        const QByteArray archive = makeArchive(members, method);
        QVERIFY(!archive.isEmpty());
        for (const auto& [name, content] : members) {
            const QString wanted = QString::fromUtf8(name).toLower();
            QCOMPARE(valueOf(ZipResource::member(archive, u"ZippedResource"_s, wanted)), content);
        }
    }
}

// A damaged archive, one byte changed anywhere or cut short anywhere, gives a message or the
// member as it was, never other bytes.
void TestZipResource::damageFailsOrReadsTrue()
{
    QRandomGenerator random(1227139200);
    int failed = 0;
    for (int round = 0; round < 2000; ++round) {
        const QList<ZipArchives::Member> members = randomMembers(random);
        const QByteArray good = makeArchive(members, random.bounded(2) ? ZIP_CM_DEFLATE : ZIP_CM_STORE);
        QByteArray damaged = good;
        if (random.bounded(4) == 0) {
            damaged.truncate(random.bounded(good.size()));
        } else {
            const qint64 at = random.bounded(good.size());
            damaged[at] = static_cast<char>(damaged[at] ^ random.bounded(1, 256));
        }
        const auto& [name, content] = members[random.bounded(members.size())];
        const ZipResult<QByteArray> read = ZipResource::member(damaged, u"ZippedResource"_s, QString::fromUtf8(name));
        if (read)
            QCOMPARE(read.value(), content);
        else
            ++failed;
    }
    // A quarter are cut short, which always fails; a changed byte may fall on a field that is not
    // checked (a time stamp) or on another member, and do no harm.
    QVERIFY(failed > 400);
}

QTEST_GUILESS_MAIN(TestZipResource)
#include "TestZipResource.moc"
