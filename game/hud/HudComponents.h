#pragma once
#include "framework/installers/Features.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "GameStatsLabelsUI", "GameStatsMoneyLabelUI".
void RegisterHudComponents(Engine::ComponentRegistry& registry);
// The in-run labels every feature shows.
void InstallHud(Oskel::Features& features);

}  // namespace Varnik
