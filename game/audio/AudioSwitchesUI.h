#pragma once
#include <string>

#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Varnik {

class AudioSettingsStorage;
class IGameFlowStateProvider;

// Switches for music, sound and vibration (the main menu's and the pause panel's): each tap flips
// the saved setting, each label says where it stands. With a `_panel`, the panel shows only while
// the main menu does; the vibration switch only where there is something to feel it on.
class AudioSwitchesUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<Engine::RectTransform> _panel;
    Engine::Ref<Engine::UI::Button> _musicButton;
    Engine::Ref<Engine::UI::Text> _musicLabel;
    Engine::Ref<Engine::UI::Button> _soundButton;
    Engine::Ref<Engine::UI::Text> _soundLabel;
    Engine::Ref<Engine::UI::Button> _vibrationButton;
    Engine::Ref<Engine::UI::Text> _vibrationLabel;
    std::string _musicOnText = "MUSIC ON";
    std::string _musicOffText = "MUSIC OFF";
    std::string _soundOnText = "SOUND ON";
    std::string _soundOffText = "SOUND OFF";
    std::string _vibrationOnText = "VIBRATION ON";
    std::string _vibrationOffText = "VIBRATION OFF";

    void Inject(const Engine::DI::Container& container) override;
    void Awake() override;
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void OnDestroy() override { _subscriptions.Dispose(); }
    void Fields(Engine::FieldVisitor& v) override;

private:
    // A controller may be plugged in or out while the game runs: looked at every frame.
    void ShowVibrationWhereFelt();

    AudioSettingsStorage* _settings = nullptr;
    bool _hidden = false;  // the panel, outside the main menu
    Engine::Rx::CompositeDisposable _subscriptions;
};

}  // namespace Varnik
