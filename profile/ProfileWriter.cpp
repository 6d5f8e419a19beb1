#include "profile/ProfileWriter.h"

#include "lang/LangStrings.h"
#include "profile/AchievementLimits.h"
#include "profile/LittleEndian.h"
#include "profile/ProfileFormat.h"

#include <QVarLengthArray>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 FieldSize = AchievementLimits::FieldSize;

struct Write
{
    qint64 position = 0;
    qint32 value = 0;
};

// The 32-bit writes a record makes: its counter value and flag into the counter block, and its
// flag into the flag array.
QVarLengthArray<Write, 3> writesOf(const AchievementRecord& record)
{
    QVarLengthArray<Write, 3> writes;
    const qint32 isSet = record.isSet.value_or(0);
    if (record.cPos) {
        const auto [value, flag] = ProfileFormat::counterFieldsAt(*record.cPos);
        // A null counter value is written as 0.
        writes.append({value, record.value.value_or(0)});
        writes.append({flag, isSet});
    }
    if (record.fPos)
        writes.append({*record.fPos, isSet});
    return writes;
}

} // namespace

namespace ProfileWriter {

std::vector<FileWrite> writesOf(const AchievementTable& table)
{
    std::vector<FileWrite> writes;
    writes.reserve(static_cast<size_t>(table.recordCount()) * 3);
    for (int row = 0; row < table.recordCount(); ++row) {
        // The leading :: picks the helper for one record; unqualified, the name would find this
        // function instead.
        for (const Write& write : ::writesOf(table.record(row))) {
            const auto bytes = LittleEndian::encodeInt32(write.value);
            writes.push_back({write.position, QByteArray(bytes.data(), FieldSize)});
        }
    }
    return writes;
}

int rowOfWrite(const AchievementTable& table, qsizetype index)
{
    for (int row = 0; row < table.recordCount(); ++row) {
        // Takes each record's writes off the index until it drops below zero. With records of 3
        // and 1 writes, index 3 becomes 0, then -1, which gives row 1; index 4 ends at 0 and gives
        // -1.
        index -= ::writesOf(table.record(row)).size();
        if (index < 0)
            return row;
    }
    return -1;
}

int rowBeforeTheStart(const AchievementTable& table)
{
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        // Tests where the block starts, not its fields: a cPos of -10 counts although its value
        // field would land at 14.
        if ((record.cPos && *record.cPos < 0) || (record.fPos && *record.fPos < 0))
            return row;
    }
    return -1;
}

std::vector<ByteRange> writtenRanges(const AchievementTable& table)
{
    std::vector<ByteRange> ranges;
    for (int row = 0; row < table.recordCount(); ++row) {
        for (const Write& write : ::writesOf(table.record(row)))
            ranges.push_back({write.position, FieldSize});
    }
    return ranges;
}

QStringList unwritten(const AchievementTable& table, const QByteArray& content)
{
    QStringList missing;
    const std::span<const char> bytes(content.constData(), static_cast<size_t>(content.size()));
    for (int row = 0; row < table.recordCount(); ++row) {
        const AchievementRecord& record = table.record(row);
        for (const Write& write : ::writesOf(record)) {
            bool ok = false;
            // A negative position would become a huge size_t, so it is not read; ok stays false
            // and the write is listed as missing.
            const qint32 found =
                write.position < 0 ? 0 : LittleEndian::readInt32(bytes, static_cast<size_t>(write.position), &ok);
            if (ok && found == write.value)
                continue;
            const QString id = record.id ? QString::number(*record.id) : u"?"_s;
            missing.append(ok ? GetString(u"READBACK_FOUND").arg(id).arg(write.value).arg(write.position).arg(found)
                              : GetString(u"READBACK_PAST_END").arg(id).arg(write.value).arg(write.position));
        }
    }
    return missing;
}

} // namespace ProfileWriter
