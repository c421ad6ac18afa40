#pragma once
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "ToothPasteBullet" and the shootable teeth with their triggers.
void RegisterShootComponents(Engine::ComponentRegistry& registry);
// "ToothPasteShootServiceConfig", "ToothPasteBulletFactoryConfig".
void RegisterShootAssets(Engine::AssetRegistry& registry);

}  // namespace Varnik
