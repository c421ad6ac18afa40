/*
 * Forwards the engine's registries to the feature list, and declares the flow's own feature: its
 * two scene components, the level and analytics services and the state machine.
 */
#include "game/flow/GameTypes.h"

#include "game/flow/AnalyticService.h"
#include "game/flow/Bootstrap.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelService.h"
#include "game/flow/LoadedLevel.h"
#include "game/level/GamePause.h"
#include "game/models/GameModels.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"

namespace Varnik {

void RegisterGameComponents(Engine::ComponentRegistry& registry) {
    GameFeatures().RegisterComponents(registry);
    // The meshes the components name go in with them.
    InstallModels();
}

void RegisterGameAssets(Engine::AssetRegistry& registry) { GameFeatures().RegisterAssets(registry); }

void InstallFlow(Oskel::Features& f) {
    f.Components([](Engine::ComponentRegistry& registry) {
        registry.Register<Bootstrap>();
        // Data that says "Level" gets a LoadedLevel, which brings the full check; LevelService
        // still looks it up by its base class.
        registry.Register<LoadedLevel>("Level");
    });
    f.Service<LevelService, ILevelProvider>().Needs<StorageService, LevelsStorage>();
    // Made by a factory because the constructor takes the storage alone; the pause stream is
    // connected before the service is handed out.
    f.Service<AnalyticService>().Make<StorageService, GamePause>([](StorageService& storage, GamePause& pause) {
        auto analytic = std::make_unique<AnalyticService>(storage);
        analytic->FollowPause(pause.Paused());
        return analytic;
    });
    GameStateMachine::Install(f);
}

}  // namespace Varnik
