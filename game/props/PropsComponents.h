#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// The track props' components: "LevelFinalProps", "LevelFinalPropsTrigger".
void RegisterPropsComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
