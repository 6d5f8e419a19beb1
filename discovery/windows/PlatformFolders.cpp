#include "discovery/PlatformFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

namespace {

// The "Personal" shell folder of the current user, as Explorer records it.
QString registryDocumentsFolder()
{
    const QSettings shellFolders(
        u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"_s,
        QSettings::NativeFormat);
    QString value = shellFolders.value(u"Personal"_s).toString();
    // Spaces and control characters around the value do not count.
    qsizetype begin = 0;
    qsizetype end = value.size();
    while (begin < end && value.at(begin) <= u' ')
        ++begin;
    while (end > begin && value.at(end - 1) <= u' ')
        --end;
    return value.mid(begin, end - begin);
}

} // namespace

namespace PlatformFolders {

QString folderIdentity(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

QString realFolder(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

ProfileLocations::Environment systemFolders()
{
    ProfileLocations::Environment environment;
    environment.platform = ProfileLocations::Environment::Platform::Windows;
    environment.home = QDir::homePath();
    environment.documents = registryDocumentsFolder();
    return environment;
}

} // namespace PlatformFolders
