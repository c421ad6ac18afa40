#pragma once
#include <cstdint>
#include <string>

#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// Where the game's flow stands: loading, in the menu, running a level, or showing its result.
// Each state with its name, once: VARNIK_GAME_FLOW_STATES(X) calls X(Name, value) for every one.
#define VARNIK_GAME_FLOW_STATES(X) \
    X(Init, 0)                     \
    X(LoadLevel, 1)                \
    X(MainMenu, 2)                 \
    X(Game, 3)                     \
    X(Result, 4)

#define VARNIK_GAME_FLOW_STATE_ENTRY(name, value) name = value,
enum class GameFlowState : int32_t { VARNIK_GAME_FLOW_STATES(VARNIK_GAME_FLOW_STATE_ENTRY) };
#undef VARNIK_GAME_FLOW_STATE_ENTRY

std::string ToString(GameFlowState state);

// Read side of the game's state machine, for views that show or hide themselves by state and
// must not depend on the flow that drives it.
class IGameFlowStateProvider {
public:
    virtual ~IGameFlowStateProvider() = default;
    // The state entered last (Init before the flow starts).
    virtual GameFlowState CurrentState() const = 0;
    // Every state as it is entered, before the flow runs it; a new subscriber hears the current
    // one at once. A view subscribes here instead of asking every frame.
    virtual Engine::Rx::IReadOnlyReactiveProperty<GameFlowState>& StateStream() = 0;
};

}  // namespace Varnik
