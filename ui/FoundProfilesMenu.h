#pragma once

#include <QString>

#include <functional>

class QMenu;

// File > Found profiles: the player's profiles the search finds, each named by its place with its
// path, the open one checked; or a line that says none was found.
class FoundProfilesMenu
{
public:
    // Fills `menu` anew; choosing an entry calls `open` with its path.
    static void fill(QMenu& menu, const QString& openPath, const std::function<void(const QString&)>& open);
};
