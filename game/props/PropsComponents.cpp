/*
 * Registers the finish line's marker and its trigger volume as scene components in the registry
 * passed in.
 */
#include "game/props/PropsComponents.h"

#include "game/props/LevelFinalProps.h"
#include "game/props/LevelFinalPropsTrigger.h"

namespace Varnik {

void RegisterPropsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelFinalProps>();
    registry.Register<LevelFinalPropsTrigger>();
}

}  // namespace Varnik
