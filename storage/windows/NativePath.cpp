#include "storage/NativePath.h"

#include <QDir>

#include <QCoreApplication>
#include <QFile>

namespace NativePath {

QString fromBytes(const QByteArray& path)
{
    if (QString text = QString::fromUtf8(path); text.toUtf8() == path)
        return text;
    // A name that cannot be opened reads as well as it can; opening it fails and says so.
    return QFile::decodeName(path);
}

QString fromUrl(const QUrl& url)
{
    // Windows names files in UTF-16, which a URL carries without loss.
    return url.toLocalFile();
}

QStringList arguments(int, char* const[])
{
    // Windows hands arguments over as UTF-16, which loses nothing.
    return QCoreApplication::arguments();
}

QString display(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace NativePath
