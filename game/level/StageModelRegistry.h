#pragma once
#include "framework/installers/Features.h"
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "LevelStage", "LevelStagesContainer".
void RegisterStageModelComponents(Engine::ComponentRegistry& registry);
// "LevelStageConfigsFactory", and "LevelStageConfig" for a config kept in a file of its own.
void RegisterStageModelAssets(Engine::AssetRegistry& registry);

// A level's shape: its stages and their configs, and the pause of a run.
void InstallLevel(Oskel::Features& features);

}  // namespace Varnik
