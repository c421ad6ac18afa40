/*
 * Registers the stage types in two separate registries: the stage and its container as components,
 * the stage configs and their factory as assets.
 */
#include "game/stages/StageModelRegistry.h"

#include "game/stages/LevelStage.h"
#include "game/stages/LevelStageConfigsFactory.h"
#include "game/stages/LevelStagesContainer.h"

namespace Varnik {

void RegisterStageModelComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelStage>();
    registry.Register<LevelStagesContainer>();
}

void RegisterStageModelAssets(Engine::AssetRegistry& registry) {
    registry.Register<LevelStageConfigsFactory>();
    registry.Register<LevelStageConfig>();
}

}  // namespace Varnik
