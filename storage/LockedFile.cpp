#include "storage/LockedFile.h"

#include "storage/DiskSync.h"

#include <QDeadlineTimer>

LockedFile::~LockedFile()
{
    close();
}

bool LockedFile::open(const QString& path, Mode mode, int lockWaitMs)
{
    close();
    if (!openLocked(path, mode, QDeadlineTimer(lockWaitMs)))
        return false;
    // Taken under the lock. A directory, a FIFO or a device opens too, but only a regular file
    // is patched.
    m_openedStamp = FileStamp::ofDescriptor(m_fd, &m_identity);
    const bool write = mode == Mode::ReadWrite;
    if (!m_openedStamp.isValid() ||
        !QIODevice::open((write ? QIODevice::ReadWrite : QIODevice::ReadOnly) | QIODevice::Unbuffered)) {
        close();
        m_failure = Failure::CannotOpen;
        return false;
    }
    return true;
}

void LockedFile::close()
{
    if (isOpen())
        QIODevice::close();
    // Closing the descriptor releases the lock.
    if (m_fd >= 0)
        closeDescriptor();
    m_fd = -1;
    m_failure = Failure::None;
    m_openedStamp = {};
    m_identity = {};
    m_digesting = false;
}

bool LockedFile::digestToEnd(quint64& digest)
{
    if (!m_digesting)
        return false;
    // Reading from where the digest stopped brings it to the end through readData. The file is
    // locked: where it ended when opened is its end, without a read to confirm it.
    if (m_digest.length() == m_openedStamp.size) {
        digest = m_digest.value();
        return true;
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    const qint64 resume = pos();
    while (m_digest.length() != m_openedStamp.size) {
        if (!seek(m_digest.length()))
            return false;
        const qint64 got = read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
    }
    seek(resume);
    digest = m_digest.value();
    return true;
}

qint64 LockedFile::size() const
{
    return stamp().size;
}

bool LockedFile::sync()
{
    return m_fd >= 0 && DiskSync::syncDescriptor(m_fd);
}

FileStamp LockedFile::stamp() const
{
    return m_fd >= 0 ? FileStamp::ofDescriptor(m_fd) : FileStamp{};
}

qint64 LockedFile::readData(char* data, qint64 maxSize)
{
    // A short read is no error; the caller asks again for the rest.
    const qint64 at = pos();
    const qint64 got = readAt(data, maxSize, at);
    // Bytes read a second time are in the digest already; bytes after a gap wait for digestToEnd.
    const qint64 next = m_digest.length();
    if (m_digesting && got > 0 && at <= next && at + got > next)
        m_digest.add(QByteArrayView(data + (next - at), got - (next - at)));
    return got;
}

qint64 LockedFile::writeData(const char* data, qint64 size)
{
    // Writes until all is written or the system refuses; a write that stops early returns what
    // it wrote, one that writes nothing -1.
    qint64 written = 0;
    while (written < size) {
        const qint64 put = writeAt(data + written, size - written, pos() + written);
        if (put <= 0)
            break;
        written += put;
    }
    return written > 0 || size == 0 ? written : -1;
}
