/*
 * Answers the search's questions about files and folders through Qt's file classes. A folder's
 * canonical path doubles as its identity, so spellings that resolve to one path count as one
 * folder.
 */
#include "discovery/PlatformFolders.h"

#include "discovery/windows/WindowsDocumentsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace PlatformFolders {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit)
{
    // A Windows folder holds no FIFOs; a named pipe lives under \\.\pipe, which the search
    // never names.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(limit);
}

QString folderIdentity(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

QString realFolder(const QString& path)
{
    // Does not ask whether the path is a folder; the search settles that through folderIdentity()
    // first.
    return QFileInfo(path).canonicalFilePath();
}

ProfileLocations::Environment systemFolders()
{
    ProfileLocations::Environment environment;
    environment.platform = ProfileLocations::Environment::Platform::Windows;
    environment.home = QDir::homePath();
    environment.documents = WindowsDocumentsFolder::current();
    // The Wine prefix and user name stay empty here; Environment::current() fills them in.
    return environment;
}

} // namespace PlatformFolders
