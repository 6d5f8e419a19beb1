/*
 * Checks that a search for a zero-terminated string lands where reading string after string first
 * meets it. One helper reads pieces in turn and gives the expected position, another runs
 * findZString and reads at the cursor to confirm the hit, and a third compares the two at six
 * buffer sizes. The slots feed that comparison with named cases, shifted offsets and random
 * mixtures, so no expected position is written down by hand.
 */
#include "profile/ZStringReader.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>
#include <optional>

using namespace Qt::Literals::StringLiterals;

class TestZStringReader : public QObject
{
    Q_OBJECT

private slots:
    void findMatchesStringByString_data();
    void findMatchesStringByString();
    void findMatchesAcrossRefills();
    void findMatchesOnMixedBytes();
};

namespace {

const QByteArray wanted = QByteArrayLiteral("PistolKills");

// Where reading string after string first returns `wanted`.
std::optional<qint64> firstByReading(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    ZStringReader reader(device);
    QByteArrayView piece;
    // The position is taken before each read, since readZString moves the cursor past the piece.
    for (qint64 start = reader.pos(); reader.readZString(piece); start = reader.pos()) {
        if (piece == wanted)
            return start;
    }
    return std::nullopt;
}

std::optional<qint64> firstByFinding(const QByteArray& bytes, qsizetype bufferSize)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    ZStringReader reader(device, bufferSize);
    if (!reader.findZString(wanted))
        return std::nullopt;
    const qint64 found = reader.pos();
    // The cursor is left where the string starts.
    QByteArrayView piece;
    // A cursor at the wrong place gives -1, which equals neither an empty result nor a real
    // position, so the comparison fails even when reading found no match.
    if (!reader.readZString(piece) || piece != wanted)
        return -1;
    return found;
}

void compareAtBufferSizes(const QByteArray& bytes)
{
    const std::optional<qint64> expected = firstByReading(bytes);
    // Small buffers put the match across refills at every offset.
    for (qsizetype bufferSize : {257, 258, 263, 300, 1000, 64 * 1024})
        QCOMPARE(firstByFinding(bytes, bufferSize), expected);
}

} // namespace

void TestZStringReader::findMatchesStringByString_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray anchor = wanted + '\0';
    const QByteArray run(256, 'A');
    QTest::newRow("at the start") << anchor;
    QTest::newRow("after strings") << "Header\0\0x\0"_qba + anchor;
    QTest::newRow("only as the end of a string") << "xPistolKills\0"_qba;
    QTest::newRow("longer string first") << "PistolKillsX\0xxPistolKills\0"_qba + anchor;
    QTest::newRow("unterminated at the end") << "a\0PistolKills"_qba;
    QTest::newRow("piece after 256 bytes") << run + anchor;
    QTest::newRow("piece after 768 bytes") << run + run + run + anchor;
    QTest::newRow("255 bytes before it") << run.left(255) + anchor + "b\0" + anchor;
    QTest::newRow("257 bytes before it") << run + 'A' + anchor;
    QTest::newRow("run of 256 then terminator") << run + '\0' + anchor;
    QTest::newRow("zeros only") << QByteArray(1000, '\0');
    // 200,000 bytes are more than the largest buffer of 65,536. The anchor then ends a string of
    // 100 + 11 bytes, so it is no match.
    QTest::newRow("large preamble") << QByteArray(200000, 'D') + '\0' + run.left(100) + anchor;
    QTest::newRow("empty") << QByteArray();
}

void TestZStringReader::findMatchesStringByString()
{
    QFETCH(QByteArray, bytes);
    compareAtBufferSizes(bytes);
}

void TestZStringReader::findMatchesAcrossRefills()
{
    // A terminator, then the anchor as a whole string or as the piece after a full one, at every
    // offset from the edges of the refills.
    const QByteArray anchor = wanted + '\0';
    for (int offset = 0; offset < 700; ++offset) {
        const QByteArray lead(offset, 'a');
        compareAtBufferSizes(lead + '\0' + anchor);
        // At offset 0 the terminator is byte 0, the full piece is bytes 1 to 256, and the match
        // starts at 257.
        compareAtBufferSizes(lead + '\0' + QByteArray(256, 'b') + anchor);
        // The 255 bytes and the P of the first anchor fill a piece of 256, which leaves istolKills
        // as the next. Only the second anchor matches, at 268 for offset 0.
        compareAtBufferSizes(lead + '\0' + QByteArray(255, 'b') + anchor + anchor);
    }
}

void TestZStringReader::findMatchesOnMixedBytes()
{
    // Runs of every length around the piece size, with the anchor and near misses strewn in.
    QRandomGenerator random(8);
    const QList<QByteArray> parts{"PistolKills", "PistolKill", "istolKills", "PistolKillsPistolKills", "P", "s", "x"};
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes;
        while (bytes.size() < 3000) {
            // Choices 2 and 3 both add a terminator, so about half of the steps end a string; the
            // runs are 1 to 599 bytes long.
            const int choice = random.bounded(4);
            if (choice == 0)
                bytes += QByteArray(random.bounded(1, 600), 'a');
            else if (choice == 1)
                bytes += parts.at(random.bounded(parts.size()));
            else
                bytes += '\0';
        }
        compareAtBufferSizes(bytes);
    }
}

QTEST_GUILESS_MAIN(TestZStringReader)
#include "TestZStringReader.moc"
