/*
 * Makes the upgrade feature known to the program. InstallUpgrades hands over the two registration
 * functions and names what each service needs; the functions then enter the component and asset
 * classes in their registries.
 */
#include "game/upgrades/UpgradesTypes.h"

#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "game/upgrades/Stats.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "game/progress/StorageService.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/upgrades/UpgradeValuesService.h"

namespace Varnik {

void RegisterUpgradesComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UpgradeScreenUI>();
    registry.Register<UpgradeButtonUI>();
    AddStatCards();  // the buttons' pictures
}

void RegisterUpgradesAssets(Engine::AssetRegistry& registry) {
    // The sheet and the single stat's tables also appear inline within UpgradesStorageConfig; here
    // they are registered as asset types of their own.
    registry.Register<FloatSheetConfig>();
    registry.Register<UpgradeValuesConfig>();
    registry.Register<UpgradesStorageConfig>();
    registry.Register<AdditionUpgradeValuesConverterConfig>();
}

void InstallUpgrades(Oskel::Features& f) {
    f.Components(RegisterUpgradesComponents);
    f.Assets(RegisterUpgradesAssets);
    f.Service<UpgradeValuesService>().Needs<StorageService, UpgradesStorageConfig>();
    // The in-run values build on the permanent ones, hence the need for UpgradeValuesService.
    f.Service<GameUpgradeValuesService>().Needs<UpgradeValuesService, AdditionUpgradeValuesConverterConfig>();
}

}  // namespace Varnik
