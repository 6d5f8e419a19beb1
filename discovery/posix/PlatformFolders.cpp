#include "discovery/PlatformFolders.h"

#include "storage/NativePath.h"

#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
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

} // namespace

namespace PlatformFolders {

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
        environment.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Qt builds the documents folder on a home whose name lost its bytes that are no UTF-8.
        const QString lossyHome = QFile::decodeName(home);
        if (environment.home != lossyHome && environment.documents.startsWith(lossyHome))
            environment.documents.replace(0, lossyHome.size(), environment.home);
    }
    return environment;
}

} // namespace PlatformFolders
