/*
 * Registers the saved counters and the level configs by type, then declares the two services built
 * on them.
 */
#include "game/progress/ProgressComponents.h"

#include "game/progress/LevelResultService.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"

namespace Varnik {

void InstallProgress(Oskel::Features& f) {
    f.Components([](Engine::ComponentRegistry& registry) { registry.Register<StorageService>(); });
    f.Assets([](Engine::AssetRegistry& registry) {
        registry.Register<LevelsStorage>();
        registry.Register<LevelRewardsConfig>();
    });
    f.Service<Wallet>().Needs<StorageService>();
    // Wallet is not listed because TakeReward makes its own over the storage; the order here
    // matches the constructor's parameters.
    f.Service<LevelResultService>().Needs<LevelRewardsConfig, StorageService>();
}

}  // namespace Varnik
