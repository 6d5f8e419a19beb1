#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File names as the system hands them over, as bytes, made into paths that Qt's file classes
// can open. Qt 6 reads every Linux file name as UTF-8, so a folder whose name is not valid UTF-8
// (an old Latin-1 "Café") has no QString that names it. Such a folder is opened once, for the
// life of the program, and named through /proc/self/fd, which the system follows to the folder.
namespace NativePath {

// A path from the system: an argument, an environment variable, a password entry.
QString fromBytes(const QByteArray& path);

// The program's arguments, with paths made as by fromBytes. Qt's own list on Windows, where
// arguments arrive as UTF-16 and lose nothing.
QStringList arguments(int argc, char* const argv[]);

// The path for the user to read: a folder reached through /proc/self/fd shows its own name,
// with the bytes that are no UTF-8 replaced; on Windows it has backslashes, as Explorer shows it.
QString display(const QString& path);

} // namespace NativePath
