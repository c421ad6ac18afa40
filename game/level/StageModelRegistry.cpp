/*
 * Hooks the stage model into the framework: the component types and the asset types are each
 * listed in a function of their own, and installing hands over both along with the pause service.
 */
#include "game/level/StageModelRegistry.h"

#include "game/level/LevelEnvironment.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStageConfigsFactory.h"
#include "game/level/LevelStagesContainer.h"
#include "game/level/GamePause.h"

namespace Varnik {

void RegisterStageModelComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelStage>();
    registry.Register<LevelStagesContainer>();
}

void RegisterStageModelAssets(Engine::AssetRegistry& registry) {
    registry.Register<LevelStageConfigsFactory>();
    registry.Register<LevelStageConfig>();
    registry.Register<LevelEnvironmentsConfig>();
}

void InstallLevel(Oskel::Features& f) {
    // Passed on uncalled, as no registry is at hand here.
    f.Components(RegisterStageModelComponents);
    f.Assets(RegisterStageModelAssets);
    f.Service<GamePause>();
}

}  // namespace Varnik
