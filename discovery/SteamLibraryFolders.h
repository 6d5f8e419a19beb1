#pragma once

#include <QByteArray>
#include <QStringList>

// Steam's list of its library folders, libraryfolders.vdf: a text in Valve's KeyValues format.
namespace SteamLibraryFolders {

// A libraryfolders.vdf larger than this is no file Steam wrote; it is passed over unread.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The library folders named by the "path" entries of the text, in file order. A damaged text
// names none.
QStringList paths(const QByteArray& vdf);

} // namespace SteamLibraryFolders
