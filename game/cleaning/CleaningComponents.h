#pragma once
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "MouthToothProps", "MouthToothPropsTrigger", "MouthToothCaries", "HeadTeeth", "HeadEyesProps",
// "HeadEyesPropsTrigger", "ToothStinkyVFX".
void RegisterCleaningComponents(Engine::ComponentRegistry& registry);
// "MouthTeethCleanerServiceConfig".
void RegisterCleaningAssets(Engine::AssetRegistry& registry);

}  // namespace Varnik
