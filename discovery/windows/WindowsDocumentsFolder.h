#pragma once

#include <QString>

// The Documents folder the game saves under on Windows, found the way the game finds it.
namespace WindowsDocumentsFolder {

// Windows' own answer (which follows a Documents folder the player moved or had redirected), else
// Explorer's "Personal" entry under "Shell Folders", which can lag behind such a move; empty when
// neither names a folder.
QString current();

// Only the "Personal" entry under "Shell Folders", without the blanks around it.
QString fromShellFolders();

} // namespace WindowsDocumentsFolder
