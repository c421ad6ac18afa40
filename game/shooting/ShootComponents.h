#pragma once
#include "framework/installers/Features.h"
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "ToothPasteBullet" and the shootable teeth with their triggers.
void RegisterShootComponents(Engine::ComponentRegistry& registry);
// "ToothPasteShootServiceConfig", "ToothPasteBulletFactoryConfig".
void RegisterShootAssets(Engine::AssetRegistry& registry);

// The gun, its bullets and the hit routing, the shootable teeth and brushes with their handlers.
void InstallShooting(Oskel::Features& features);

}  // namespace Varnik
