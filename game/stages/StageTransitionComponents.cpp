/*
 * Adds the trigger that ends a stage to the component registry.
 */
#include "game/stages/StageTransitionComponents.h"

#include "game/stages/LevelStageTransitionTrigger.h"

namespace Varnik {

void RegisterStageTransitionComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelStageTransitionTrigger>();
}

}  // namespace Varnik
