#pragma once

#include "discovery/GameProcess.h"

#include <memory>
#include <optional>

// The check both programs make before a save: a save while the game runs is lost when the game
// quits and writes its own copy back. The window asks whether to go on, the tool refuses unless
// forced; each reports the process this names.
class GameCheck
{
public:
    // Over the system's process list.
    GameCheck();
    explicit GameCheck(std::shared_ptr<const ProcessList> list);

    // The game process a save now would race; none when the game is not running, or when the
    // check has no list to look at.
    std::optional<GameProcess::Found> runningGame() const;

private:
    std::shared_ptr<const ProcessList> m_list;
};
