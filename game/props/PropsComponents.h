#pragma once
#include "framework/installers/Features.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// The track props' components: "LevelFinalProps", "LevelFinalPropsTrigger".
void RegisterPropsComponents(Engine::ComponentRegistry& registry);

// Gates, saws and the finish: their components, the services that handle them, the gates' shoot handler.
void InstallProps(Oskel::Features& features);

}  // namespace Varnik
