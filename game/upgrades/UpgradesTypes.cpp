#include "game/upgrades/UpgradesTypes.h"

#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "game/upgrades/Stats.h"
#include "game/upgrades/UpgradesStorageConfig.h"

namespace Varnik {

void RegisterUpgradesComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UpgradeScreenUI>();
    registry.Register<UpgradeButtonUI>();
    AddStatCards();  // the buttons' pictures
}

void RegisterUpgradesAssets(Engine::AssetRegistry& registry) {
    registry.Register<FloatSheetConfig>();
    registry.Register<UpgradeValuesConfig>();
    registry.Register<UpgradesStorageConfig>();
    registry.Register<AdditionUpgradeValuesConverterConfig>();
}

}  // namespace Varnik
