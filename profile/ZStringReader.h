#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <cstring>
#include <memory>
#include <span>

// Buffered reading of zero-terminated strings from a profile. A string longer than 256 bytes
// comes back in pieces of 256: no terminator is consumed after a full piece, and the next read
// continues with the following byte. Positions are true byte positions in the file.
class ZStringReader
{
public:
    static constexpr qsizetype PieceLength = 256;

    explicit ZStringReader(QIODevice& device, qsizetype bufferSize = 64 * 1024);
    // Reads through `buffer`, which the caller keeps, e.g. from one load to the next; it holds
    // more than a piece.
    ZStringReader(QIODevice& device, std::span<char> buffer);

    // The next string or piece; false at the end of the file before a terminator or a full
    // piece. The view stays valid until the next call.
    bool readZString(QByteArrayView& piece);
    // Skips ahead to the first string or piece that readZString would return equal to `wanted`
    // (no zero byte in it, shorter than a piece) and leaves the cursor at its start; false at the
    // end of the file. Must start at the beginning of a string; much faster than reading every
    // string in turn.
    bool findZString(QByteArrayView wanted);
    // Reads exactly `size` bytes into `out`; false if fewer arrive.
    bool readBytes(char* out, qsizetype size)
    {
        // Inline for the common case of bytes already in the buffer, e.g. a 4-byte flag.
        if (m_size - m_offset < size)
            return readBytesRefilling(out, size);
        std::memcpy(out, m_buffer + m_offset, static_cast<size_t>(size));
        m_offset += size;
        return true;
    }

    // Where the file is expected to end, e.g. its size when it was opened: a read that comes up
    // short exactly there is taken as the end of the file, without a further read to confirm it.
    void setExpectedEnd(qint64 position) { m_expectedEnd = position; }

    qint64 pos() const { return m_bufferStart + m_offset; }

private:
    // Makes at least `wanted` bytes available from the cursor, unless the file ends first.
    qsizetype fill(qsizetype wanted);
    bool readBytesRefilling(char* out, qsizetype size);

    QIODevice& m_device;
    std::unique_ptr<char[]> m_ownBuffer; // left uninitialised: only bytes read are looked at
    char* m_buffer;
    qsizetype m_capacity;
    qint64 m_bufferStart = 0; // file position of m_buffer[0]
    qsizetype m_offset = 0;   // cursor within the buffer
    qsizetype m_size = 0;     // bytes held in the buffer
    bool m_atEnd = false;
    qint64 m_expectedEnd = -1;
};
