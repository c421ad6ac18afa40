#pragma once
#include "framework/installers/Features.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "LevelStageTransitionTrigger".
void RegisterStageTransitionComponents(Engine::ComponentRegistry& registry);

// The transitions between stages.
void InstallStages(Oskel::Features& features);

}  // namespace Varnik
