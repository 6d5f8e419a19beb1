#pragma once

#include <QByteArray>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// Files named by bytes, for names that are no UTF-8 and so have no QString on Linux.
namespace RawFiles {

inline bool makeFolder(const QByteArray& path)
{
    return ::mkdir(path.constData(), 0700) == 0;
}

inline bool write(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

inline QByteArray read(const QByteArray& path)
{
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return bytes;
    char buffer[8192];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

// Removes a folder and everything in it; QTemporaryDir cannot, as it reads the names as UTF-8.
inline void removeTree(const QByteArray& path)
{
    ::nftw(
        path.constData(), [](const char* name, const struct stat*, int, FTW*) { return std::remove(name); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// Removes the tree when it goes out of scope.
class TreeRemover
{
public:
    explicit TreeRemover(QByteArray path) : m_path(std::move(path)) {}
    ~TreeRemover() { removeTree(m_path); }
    TreeRemover(const TreeRemover&) = delete;
    TreeRemover& operator=(const TreeRemover&) = delete;

private:
    QByteArray m_path;
};

} // namespace RawFiles
