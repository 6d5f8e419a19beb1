#pragma once

#include <QString>

// The user's folder for a program's state that outlives a run: $XDG_STATE_HOME, else
// ~/.local/state, and %LOCALAPPDATA% on Windows. A save keeps its journal there where the
// file's own folder can take none.
namespace StateFolder {

// The program's own folder in it; empty where the system names none.
QString path();

} // namespace StateFolder
