/*
 * Tells whether the game is running by asking the process list anew on each call and taking the
 * first match it gives.
 */
#include "discovery/GameCheck.h"

GameCheck::GameCheck() : GameCheck(ProcessList::system()) {}

GameCheck::GameCheck(std::shared_ptr<const ProcessList> list) : m_list(std::move(list)) {}

std::optional<GameProcess::Found> GameCheck::runningGame() const
{
    if (!m_list)
        return std::nullopt;
    const QList<GameProcess::Found> found = GameProcess::running(*m_list);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}
