#pragma once

#include <QString>

// The folder names the game and its Windows hosts give the save: one place for what both the
// search and the labels of its results spell.
namespace GameFolders {

// The game's save folder below a documents folder.
inline QString saveSubfolder()
{
    return QStringLiteral("BioWare/Mass Effect/Save");
}

// Mass Effect's Steam app id, which names its Proton prefix.
inline QString steamAppId()
{
    return QStringLiteral("17460");
}

// The game's Proton prefix below a Steam library.
inline QString protonPrefix()
{
    return QStringLiteral("steamapps/compatdata/") + steamAppId() + QStringLiteral("/pfx");
}

} // namespace GameFolders
