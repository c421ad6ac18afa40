#include "game/level/GameFlowState.h"

namespace Varnik {

std::string ToString(GameFlowState state) {
    switch (state) {
    case GameFlowState::Init: return "Init";
    case GameFlowState::LoadLevel: return "LoadLevel";
    case GameFlowState::MainMenu: return "MainMenu";
    case GameFlowState::Game: return "Game";
    case GameFlowState::Result: return "Result";
    }
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace Varnik
