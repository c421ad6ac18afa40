#include "game/upgrades/UpgradesTypes.h"

#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "game/upgrades/UpgradesStorageConfig.h"

namespace Varnik {

void RegisterUpgradesComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UpgradeScreenUI>("UpgradeScreenUI");
    registry.Register<UpgradeButtonUI>("UpgradeButtonUI");
}

void RegisterUpgradesAssets(Engine::AssetRegistry& registry) {
    registry.Register<FloatSheetConfig>("FloatSheetConfig");
    registry.Register<UpgradeValuesConfig>("UpgradeValuesConfig");
    registry.Register<UpgradesStorageConfig>("UpgradesStorageConfig");
    registry.Register<AdditionUpgradeValuesConverterConfig>("AdditionUpgradeValuesConverterConfig");
}

}  // namespace Varnik
