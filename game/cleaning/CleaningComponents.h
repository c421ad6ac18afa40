#pragma once
#include "framework/installers/Features.h"
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "MouthToothProps", "MouthToothPropsTrigger", "MouthToothCaries", "HeadTeeth", "HeadEyesProps",
// "HeadEyesPropsTrigger", "ToothStinkyVFX".
void RegisterCleaningComponents(Engine::ComponentRegistry& registry);
// "MouthTeethCleanerServiceConfig".
void RegisterCleaningAssets(Engine::AssetRegistry& registry);

// Mouths, their teeth and eyes, and the cleaning that spends paste on them.
void InstallCleaning(Oskel::Features& features);

}  // namespace Varnik
