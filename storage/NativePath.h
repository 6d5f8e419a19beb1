#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// File names as the system hands them over, as bytes, made into paths that Qt's file classes
// can open. Qt 6 reads every Linux file name as UTF-8, so a folder whose name is not valid UTF-8
// (an old Latin-1 "Café") has no QString that names it. Such a folder is opened once, for the
// life of the program, and named through /proc/self/fd, which the system follows to the folder.
namespace NativePath {

// A path from the system: an argument, an environment variable, a password entry. Bytes that no
// path Qt opens can name (a file name that is no UTF-8, or a folder of that kind that cannot be
// opened) give an unrepresentable path: Qt's own decoding would turn them into the name of
// another file, as "P\xff" and "P\xef\xbf\xbd" both read as "P\ufffd".
QString fromBytes(const QByteArray& path);

// The local file a dropped or pasted URL names, its percent-encoded bytes taken as fromBytes
// takes a path.
QString fromUrl(const QUrl& url);

// True for a path made from bytes that no path Qt opens can name. It begins with a zero
// character, which Qt refuses in every file name, so even a caller that misses the check opens
// nothing; display() shows the name with its undecodable bytes written as \xNN.
inline bool isUnrepresentable(const QString& path)
{
    return path.startsWith(QChar(u'\0'));
}

// The program's arguments, with paths made as by fromBytes. Qt's own list on Windows, where
// arguments arrive as UTF-16 and lose nothing.
QStringList arguments(int argc, char* const argv[]);

// The path for the user to read: a folder reached through /proc/self/fd shows its own name,
// with the bytes that are no UTF-8 replaced; on Windows it has backslashes, as Explorer shows it.
QString display(const QString& path);

} // namespace NativePath
