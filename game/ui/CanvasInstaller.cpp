#include "game/ui/CanvasInstaller.h"

#include "platform/scene/Fields.h"

#include "game/hud/GameStatsLabelsUI.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeScreenUI.h"

namespace Varnik {

void CanvasInstaller::Fields(Engine::FieldVisitor& v) {
    v.Field("_gameStatsLabels", _gameStatsLabels);
    v.Field("_upgradeScreen", _upgradeScreen);
    v.Field("_winscreen", _winscreen);
}

void CanvasInstaller::Bindings(Binder& binder) {
    binder.Bind("_gameStatsLabels", _gameStatsLabels);
    binder.Bind("_upgradeScreen", _upgradeScreen);
    binder.Bind("_winscreen", _winscreen);
}

}  // namespace Varnik
