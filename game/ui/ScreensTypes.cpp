#include "game/ui/ScreensTypes.h"

#include "game/ui/CanvasInstaller.h"
#include "game/ui/GameStatsLabelsUI.h"
#include "game/ui/GameStatsMoneyLabelUI.h"
#include "game/ui/LevelLabelUI.h"
#include "game/ui/MoneyLabelUI.h"
#include "game/ui/WinscreenUI.h"

namespace Varnik {

void RegisterScreensComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CanvasInstaller>();
    registry.Register<GameStatsLabelsUI>();
    registry.Register<GameStatsMoneyLabelUI>();
    registry.Register<MoneyLabelUI>();
    registry.Register<LevelLabelUI>();
    registry.Register<WinscreenUI>();
}

}  // namespace Varnik
