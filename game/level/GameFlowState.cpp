/*
 * Names game states through a switch generated from the state list.
 */
#include "game/level/GameFlowState.h"

namespace Varnik {

std::string ToString(GameFlowState state) {
    switch (state) {
#define VARNIK_GAME_FLOW_STATE_NAME(name, value) \
    case GameFlowState::name: return #name;
        VARNIK_GAME_FLOW_STATES(VARNIK_GAME_FLOW_STATE_NAME)
#undef VARNIK_GAME_FLOW_STATE_NAME
    }
    // Reached by a number outside the list: 7 gives "7".
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace Varnik
