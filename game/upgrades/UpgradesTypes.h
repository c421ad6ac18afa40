#pragma once
#include "framework/installers/Features.h"
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// The upgrade screen's components (and the stats' cards they show) and the upgrade tables, by the
// class names data files use.
void RegisterUpgradesComponents(Engine::ComponentRegistry& registry);
void RegisterUpgradesAssets(Engine::AssetRegistry& registry);

// The stat tables, the stored and in-run stat values, the upgrade screen.
void InstallUpgrades(Oskel::Features& features);

}  // namespace Varnik
