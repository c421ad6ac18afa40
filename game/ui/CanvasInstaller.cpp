/*
 * Passes the three screen references to the field visitor and to the binder under matching names,
 * so adding or renaming a screen means changing both lists.
 */
#include "game/ui/CanvasInstaller.h"

#include "platform/scene/Fields.h"

#include "game/hud/GameStatsLabelsUI.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeScreenUI.h"

namespace Varnik {

void CanvasInstaller::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _gameStatsLabels, _upgradeScreen, _winscreen);
}

void CanvasInstaller::Bindings(Binder& binder) {
    binder.Bind("_gameStatsLabels", _gameStatsLabels);
    binder.Bind("_upgradeScreen", _upgradeScreen);
    binder.Bind("_winscreen", _winscreen);
}

}  // namespace Varnik
