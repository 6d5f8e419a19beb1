#include "storage/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <map>

#include <fcntl.h>

using namespace Qt::Literals::StringLiterals;

namespace NativePath {

namespace {

bool isUtf8(const QByteArray& bytes, QString& text)
{
    text = QString::fromUtf8(bytes);
    return text.toUtf8() == bytes;
}

const QString FdPrefix = u"/proc/self/fd/"_s;

// The folders opened so far, by their bytes, and the text each shows the user. They stay open
// until the program ends, as the paths given out for them must keep working.
struct OpenFolders
{
    QMutex mutex;
    std::map<QByteArray, int> byName;
    std::map<int, QString> shown;
};

OpenFolders& openFolders()
{
    static OpenFolders folders;
    return folders;
}

// A descriptor of the folder, -1 when it cannot be opened.
int folderDescriptor(const QByteArray& folder)
{
    OpenFolders& folders = openFolders();
    const QMutexLocker lock(&folders.mutex);
    if (const auto found = folders.byName.find(folder); found != folders.byName.end())
        return found->second;
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        folders.byName.emplace(folder, fd);
        folders.shown.emplace(fd, QString::fromUtf8(folder));
    }
    return fd;
}

// The unrepresentable path for `path`: its text, with each byte that is no part of a UTF-8
// character written as \xNN, after the zero character that keeps Qt from opening it.
QString unrepresentable(const QByteArray& path)
{
    QString text(1, QChar(u'\0'));
    qsizetype at = 0;
    while (at < path.size()) {
        const auto lead = static_cast<unsigned char>(path.at(at));
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        QString character;
        if (at + length <= path.size() && isUtf8(path.mid(at, length), character)) {
            text += character;
            at += length;
        } else {
            text += u"\\x"_s + QString::number(lead, 16).rightJustified(2, u'0');
            ++at;
        }
    }
    return text;
}

} // namespace

QString fromBytes(const QByteArray& path)
{
    QString text;
    if (isUtf8(path, text))
        return text;
    // The folder runs up to the end of the last component that is no UTF-8; the rest of the
    // path is text and is named below the folder's descriptor.
    qsizetype end = path.size();
    while (end > 0) {
        const qsizetype slash = path.lastIndexOf('/', end - 1);
        QString component;
        if (!isUtf8(path.mid(slash + 1, end - slash - 1), component))
            break;
        end = slash;
    }
    QString rest;
    if (end > 0 && isUtf8(path.mid(end), rest)) {
        const int fd = folderDescriptor(path.left(end));
        if (fd >= 0)
            return FdPrefix + QString::number(fd) + rest;
    }
    // Qt's decoding would name another file whose name has U+FFFD where these bytes are.
    return unrepresentable(path);
}

QString fromUrl(const QUrl& url)
{
    if (!url.isLocalFile() || !url.host().isEmpty())
        return url.toLocalFile();
    return fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QStringList arguments(int argc, char* const argv[])
{
    QStringList result;
    for (int i = 0; i < argc; ++i)
        result.append(fromBytes(QByteArray(argv[i])));
    return result;
}

QString display(const QString& path)
{
    if (isUnrepresentable(path))
        return path.mid(1);
    if (!path.startsWith(FdPrefix))
        return path;
    const qsizetype end = path.indexOf(u'/', FdPrefix.size());
    bool ok = false;
    const int fd = QStringView(path).mid(FdPrefix.size(), end < 0 ? -1 : end - FdPrefix.size()).toInt(&ok);
    OpenFolders& folders = openFolders();
    const QMutexLocker lock(&folders.mutex);
    const auto found = ok ? folders.shown.find(fd) : folders.shown.end();
    if (found == folders.shown.end())
        return path;
    return found->second + (end < 0 ? QString() : path.mid(end));
}

} // namespace NativePath
