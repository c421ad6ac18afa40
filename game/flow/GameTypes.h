#pragma once
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// The game's scene components and configuration assets, by the class names data files use.
void RegisterGameComponents(Engine::ComponentRegistry& registry);
void RegisterGameAssets(Engine::AssetRegistry& registry);

}  // namespace Varnik
