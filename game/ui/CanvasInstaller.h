/*
 * Holds the references to a canvas's three screens and exposes them to the shared installer base,
 * which takes this class as its template argument.
 */
#pragma once
#include "framework/installers/BaseServicesInstaller.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace Varnik {

// Binds the canvas's screens that services drive, as the instances they are.
class CanvasInstaller : public Oskel::BaseServicesInstaller<CanvasInstaller> {
public:
    Engine::Ref<GameStatsLabelsUI> _gameStatsLabels;
    Engine::Ref<UpgradeScreenUI> _upgradeScreen;
    Engine::Ref<WinscreenUI> _winscreen;

    // One template serves visitors of different types; a reference left out of this list is
    // skipped by whatever goes through Each.
    template <class V>
    void Each(V& v) {
        ENGINE_FIELDS(v, _gameStatsLabels, _upgradeScreen, _winscreen);
    }
    const char* InstallerName() const { return "CanvasInstaller"; }
};

}  // namespace Varnik
