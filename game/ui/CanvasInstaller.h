#pragma once
#include "framework/installers/BaseServicesInstaller.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class GameStatsLabelsUI;
class UpgradeScreenUI;
class WinscreenUI;

// Binds the three screens of the canvas as the instances they are, in this order. Installers run
// in scene order, so the canvas comes before the installer of the services that take these.
class CanvasInstaller : public Oskel::BaseServicesInstaller {
public:
    Engine::Ref<GameStatsLabelsUI> _gameStatsLabels;
    Engine::Ref<UpgradeScreenUI> _upgradeScreen;
    Engine::Ref<WinscreenUI> _winscreen;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Bindings(Binder& binder) override;
    const char* InstallerName() const override { return "CanvasInstaller"; }
};

}  // namespace Varnik
