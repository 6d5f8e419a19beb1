#include "profile/ZStringReader.h"

#include <algorithm>
#include <cstring>

ZStringReader::ZStringReader(QIODevice& device, qsizetype bufferSize)
    : m_device(device), m_buffer(static_cast<size_t>(std::max(bufferSize, PieceLength + 1)))
{
    m_bufferStart = device.pos();
}

qsizetype ZStringReader::fill(qsizetype wanted)
{
    qsizetype available = m_size - m_offset;
    if (available >= wanted || m_atEnd)
        return available;
    // Keep the unread tail and refill behind it.
    if (m_offset > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_offset, static_cast<size_t>(available));
        m_bufferStart += m_offset;
        m_offset = 0;
        m_size = available;
    }
    const auto capacity = static_cast<qsizetype>(m_buffer.size());
    while (m_size < wanted && !m_atEnd) {
        const qint64 got = m_device.read(m_buffer.data() + m_size, capacity - m_size);
        if (got <= 0)
            m_atEnd = true;
        else
            m_size += got;
    }
    return m_size - m_offset;
}

bool ZStringReader::readZString(QByteArrayView& piece)
{
    const qsizetype available = fill(PieceLength + 1);
    const char* start = m_buffer.data() + m_offset;
    const qsizetype scan = std::min(available, PieceLength);
    const void* zero = std::memchr(start, 0, static_cast<size_t>(scan));
    if (zero) {
        const qsizetype length = static_cast<const char*>(zero) - start;
        piece = QByteArrayView(start, length);
        m_offset += length + 1;
        return true;
    }
    if (scan == PieceLength) {
        // A full piece: no terminator is consumed.
        piece = QByteArrayView(start, PieceLength);
        m_offset += PieceLength;
        return true;
    }
    // The file ended inside the string.
    m_offset += available;
    return false;
}

bool ZStringReader::readBytes(char* out, qsizetype size)
{
    while (size > 0) {
        const qsizetype available = fill(std::min(size, static_cast<qsizetype>(m_buffer.size())));
        if (available == 0)
            return false;
        const qsizetype take = std::min(available, size);
        std::memcpy(out, m_buffer.data() + m_offset, static_cast<size_t>(take));
        m_offset += take;
        out += take;
        size -= take;
    }
    return true;
}

bool ZStringReader::seek(qint64 position)
{
    if (position >= m_bufferStart && position <= m_bufferStart + m_size) {
        m_offset = static_cast<qsizetype>(position - m_bufferStart);
        return true;
    }
    m_bufferStart = position;
    m_offset = 0;
    m_size = 0;
    m_atEnd = false;
    return m_device.seek(position);
}
