#pragma once

#include <QByteArrayView>
#include <QtEndian>

// Little-endian fields of a ZIP archive's records, read where the caller has checked the bounds.
namespace ZipBytes {

inline quint16 u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

inline quint32 u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// Whether `length` bytes from `at` lie inside `bytes`.
inline bool holds(QByteArrayView bytes, qint64 at, qint64 length)
{
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

} // namespace ZipBytes
