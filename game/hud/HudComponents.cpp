/*
 * Registers the HUD's label components by name-free type registration, which InstallHud passes to
 * the feature set as a callback.
 */
#include "game/hud/HudComponents.h"

#include "game/hud/GameStatsLabelsUI.h"
#include "game/hud/GameStatsMoneyLabelUI.h"

namespace Varnik {

void RegisterHudComponents(Engine::ComponentRegistry& registry) {
    registry.Register<GameStatsLabelsUI>();
    registry.Register<GameStatsMoneyLabelUI>();
}

void InstallHud(Oskel::Features& f) { f.Components(RegisterHudComponents); }

}  // namespace Varnik
