#include "discovery/posix/ProcFolderList.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// A descriptor that is closed with its owner.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// The whole of a file of the process folder `folder`; empty when it cannot be read.
QByteArray readAll(int folder, const char* name)
{
    const Descriptor file(::openat(folder, name, O_RDONLY | O_CLOEXEC));
    QByteArray bytes;
    if (file.get() < 0)
        return bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got > 0)
            bytes.append(chunk, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    return bytes;
}

// A name or path the system gives: ASCII, as nearly all are, reads the same in every locale's
// encoding and is taken as it is; anything else is decoded as file names are. A machine runs
// hundreds of processes, each looked at on every save.
QString decoded(QByteArrayView bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    return ascii ? QString::fromLatin1(bytes) : QFile::decodeName(bytes.toByteArray());
}

// Where a link of the process folder points; empty when it cannot be read.
QString linkTarget(int folder, const char* name)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(folder, name, target, sizeof target);
    return length > 0 ? decoded(QByteArrayView(target, length)) : QString();
}

// The arguments of a "cmdline" file, each ending with a zero byte.
QStringList arguments(QByteArray cmdline)
{
    QStringList result;
    if (cmdline.endsWith('\0'))
        cmdline.chop(1);
    if (cmdline.isEmpty())
        return result;
    for (const QByteArray& argument : cmdline.split('\0'))
        result.append(decoded(argument));
    return result;
}

} // namespace

QList<RunningProcess> ProcFolderList::processes(NeedsArguments needsArguments) const
{
    QList<RunningProcess> result;
    const std::unique_ptr<DIR, int (*)(DIR*)> root(::opendir(QFile::encodeName(m_root).constData()), &::closedir);
    if (!root)
        return result;
    while (const dirent* entry = ::readdir(root.get())) {
        const char* name = entry->d_name;
        const char* end = name + std::char_traits<char>::length(name);
        qint64 pid = 0;
        if (const auto [last, error] = std::from_chars(name, end, pid); error != std::errc() || last != end || pid <= 0)
            continue;
        // A process that ends during the scan, or one of another user, leaves its files unreadable.
        const Descriptor folder(::openat(dirfd(root.get()), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0)
            continue;
        RunningProcess process;
        process.pid = pid;
        process.name = decoded(readAll(folder.get(), "comm").trimmed());
        process.executable = linkTarget(folder.get(), "exe");
        // Each argument is decoded into text, which costs far more than the rest; most callers
        // need the command line of few processes.
        if (needsArguments(process))
            process.arguments = arguments(readAll(folder.get(), "cmdline"));
        result.append(std::move(process));
    }
    return result;
}

std::shared_ptr<const ProcessList> ProcessList::system()
{
    return std::make_shared<ProcFolderList>();
}
