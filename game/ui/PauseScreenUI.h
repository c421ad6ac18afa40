#pragma once
#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace Varnik {

class GamePause;

// The pause button on the HUD during a run, and the panel it opens: resume, restart the level,
// the sound switches and, where the program can be closed, quit. The panel shows for as long as
// the run is paused, whoever paused it (the button, a key, the window losing focus).
class PauseScreenUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<Engine::UI::Button> _pauseButton;
    Engine::Ref<Engine::RectTransform> _panel;
    Engine::Ref<Engine::UI::Button> _resumeButton;
    Engine::Ref<Engine::UI::Button> _restartButton;
    Engine::Ref<Engine::UI::Button> _quitButton;

    void Inject(const Engine::DI::Container& container) override;
    void Awake() override;
    void OnDestroy() override { _subscriptions.Dispose(); }
    void Fields(Engine::FieldVisitor& v) override;

private:
    void Refresh();

    GamePause* _pause = nullptr;
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
