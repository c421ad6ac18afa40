#pragma once
#include <cstdint>
#include <string>

namespace Varnik {

// Where the game's flow stands: loading, in the menu, running a level, or showing its result.
enum class GameFlowState : int32_t { Init = 0, LoadLevel = 1, MainMenu = 2, Game = 3, Result = 4 };

std::string ToString(GameFlowState state);

// Read side of the game's state machine, for views that show or hide themselves by state and
// must not depend on the flow that drives it.
class IGameFlowStateProvider {
public:
    virtual ~IGameFlowStateProvider() = default;
    // The state entered last (Init before the flow starts).
    virtual GameFlowState CurrentState() const = 0;
};

}  // namespace Varnik
