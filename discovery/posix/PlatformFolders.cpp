#include "discovery/PlatformFolders.h"

#include "storage/NativePath.h"

#include <QFile>

#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Steam and Wine prefixes are searched on Linux alone; the build says whether this is it.
constexpr bool IsLinux = ORVANE_LINUX != 0;

// The home folder of the user's password entry; empty when there is none.
QString passwordHome()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return NativePath::fromBytes(QByteArray(found->pw_dir));
}

// user-dirs.dirs names a handful of folders in a few lines.
constexpr qint64 MaxUserDirsSize = 64 * 1024;

// The documents folder that ~/.config/user-dirs.dirs (or the one under $XDG_CONFIG_HOME) names,
// read as Qt reads it but as bytes and without waiting on a file that is no regular file;
// "<home>/Documents" when it names none.
QString documentsFolder(const QByteArray& home)
{
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const QByteArray config = configHome.startsWith('/') ? configHome : home + "/.config";
    const std::optional<QByteArray> text =
        PlatformFolders::readRegularFile(NativePath::fromBytes(config + "/user-dirs.dirs"), MaxUserDirsSize);
    const QByteArray key = "XDG_DOCUMENTS_DIR=";
    QByteArray folder;
    for (const QByteArray& line : text ? text->split('\n') : QList<QByteArray>()) {
        if (!line.startsWith(key))
            continue;
        QByteArray value = line.mid(key.size());
        if (value.size() > 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (value.startsWith("$HOME"))
            value.replace(0, 5, home);
        folder = value;
    }
    return NativePath::fromBytes(folder.startsWith('/') ? folder : home + "/Documents");
}

} // namespace

namespace PlatformFolders {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit)
{
    // Without O_NONBLOCK, opening a FIFO waits until something opens it for writing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return file.read(limit);
}

// Device and inode, without the bookkeeping of QFileInfo or the look at every component that a
// canonical path takes.
QString folderIdentity(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return QString::number(status.st_dev) + u':' + QString::number(status.st_ino);
}

QString realFolder(const QString& path)
{
    // Qt's canonical path loses the bytes of a folder name that is no UTF-8.
    char* real = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!real)
        return {};
    const QString result = NativePath::fromBytes(QByteArray(real));
    std::free(real);
    return result;
}

ProfileLocations::Environment systemFolders()
{
    using Environment = ProfileLocations::Environment;
    Environment environment;
    environment.platform = IsLinux ? Environment::Platform::Linux : Environment::Platform::Other;
    if (qEnvironmentVariableIsEmpty("HOME")) {
        // Qt then names "/" as the home and looks for the documents folder below it; the search
        // would go through the root folder instead of the user's.
        environment.home = passwordHome();
        if (!environment.home.isEmpty())
            environment.documents = environment.home + u"/Documents"_s;
    } else {
        const QByteArray home = qgetenv("HOME");
        environment.home = NativePath::fromBytes(home);
        environment.documents = documentsFolder(home);
    }
    return environment;
}

} // namespace PlatformFolders
