#include "discovery/PlatformFolders.h"

#include "discovery/windows/WindowsDocumentsFolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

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
    environment.documents = WindowsDocumentsFolder::current();
    return environment;
}

} // namespace PlatformFolders
