#pragma once

#include <QtGlobal>

#include <optional>

// The game's achievements as the profile numbers them, and the width of the profile's integers.
namespace AchievementLimits {

// IDs run from 0 to LastId; the list has one row for each.
constexpr int Count = 46;
constexpr int LastId = Count - 1;
// The game has no achievement 24: its texts are blank and the window disables its row.
constexpr int UnusedId = 24;
// The achievements of the game: every ID but the unused one.
constexpr int GameCount = Count - 1;
// Every value the program reads or writes in the profile is a little-endian 32-bit integer.
constexpr int FieldSize = 4;

// Whether the game has an achievement of this number: one that can be achieved, counted and
// edited. A null ID has none.
constexpr bool isGameAchievement(std::optional<qint32> id)
{
    return id && *id >= 0 && *id <= LastId && *id != UnusedId;
}

} // namespace AchievementLimits
