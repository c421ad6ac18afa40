#include "game/flow/GameTypes.h"

#include "game/flow/Bootstrap.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsStorage.h"
#include "game/flow/StorageService.h"
#include "game/track/CameraService.h"

namespace Varnik {

void RegisterGameComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Bootstrap>("Bootstrap");
    registry.Register<StorageService>("StorageService");
    registry.Register<Level>("Level");
    registry.Register<CameraService>("CameraService");
}

void RegisterGameAssets(Engine::AssetRegistry& registry) {
    registry.Register<LevelsStorage>("LevelsStorage");
    registry.Register<LevelRewardsConfig>("LevelRewardsConfig");
}

}  // namespace Varnik
