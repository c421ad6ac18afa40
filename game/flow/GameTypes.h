#pragma once
#include "framework/installers/Features.h"
#include "platform/assets/Asset.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// Every feature of the game, in the order of the list in Bootstrap.cpp.
const Oskel::Features& GameFeatures();

// The game's scene components and configuration assets, by the class names data files use.
void RegisterGameComponents(Engine::ComponentRegistry& registry);
void RegisterGameAssets(Engine::AssetRegistry& registry);

// The game's flow: the composition root, the level as loaded, the state machine, the level
// service and the level analytics.
void InstallFlow(Oskel::Features& features);

}  // namespace Varnik
