#pragma once
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "LevelStage", "LevelStagesContainer".
void RegisterStageModelComponents(Engine::ComponentRegistry& registry);
// "LevelStageConfigsFactory", and "LevelStageConfig" for a config kept in a file of its own.
void RegisterStageModelAssets(Engine::AssetRegistry& registry);

}  // namespace Varnik
