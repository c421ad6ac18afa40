#include "game/props/PropsComponents.h"

#include "game/props/LevelFinalProps.h"
#include "game/props/LevelFinalPropsTrigger.h"

namespace Varnik {

void RegisterPropsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelFinalProps>("LevelFinalProps");
    registry.Register<LevelFinalPropsTrigger>("LevelFinalPropsTrigger");
}

}  // namespace Varnik
