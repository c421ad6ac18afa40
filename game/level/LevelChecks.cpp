/*
 * Formats a stage's object name and kind for fault messages.
 */
#include "game/level/LevelChecks.h"

#include <fmt/format.h>

namespace Varnik {

std::string Named(LevelStage& stage) {
    return fmt::format("stage \"{}\" ({})", stage.GetGameObject().Name(), ToString(stage.Type()));
}

}  // namespace Varnik
