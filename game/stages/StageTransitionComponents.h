#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "LevelStageTransitionTrigger".
void RegisterStageTransitionComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
