/*
 * Ties three buttons and labels to the saved audio switches, and the panel's visibility to the
 * game's flow state. Inject must run before Awake, which reads the settings pointer found there. A
 * tap only writes the setting; the label changes through its own subscription, so it also follows
 * changes made elsewhere.
 */
#include "game/audio/AudioSwitchesUI.h"
#include "platform/scene/Fields.h"

#include "game/audio/AudioSettingsStorage.h"
#include "game/level/GameFlowState.h"
#include "platform/core/Current.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void AudioSwitchesUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _panel, _musicButton, _musicLabel, _soundButton, _soundLabel, _musicOnText, _musicOffText,
                  _soundOnText, _soundOffText, _vibrationButton, _vibrationLabel, _vibrationOnText, _vibrationOffText);
}

void AudioSwitchesUI::Inject(const Engine::DI::Container& container) {
    _settings = container.TryResolve<AudioSettingsStorage>();
    auto* flow = container.TryResolve<IGameFlowStateProvider>();
    // Without a panel or a flow provider _hidden stays false, so Update goes on checking the
    // vibration button.
    if (!_panel || !flow) return;
    _subscriptions.Add(flow->StateStream().Subscribe([this](const GameFlowState& state) {
        _hidden = state != GameFlowState::MainMenu;
        if (_panel->GetGameObject().ActiveSelf() == _hidden) _panel->GetGameObject().SetActive(!_hidden);
    }));
}

void AudioSwitchesUI::Awake() {
    if (!_settings) return;
    // The handlers keep references to the setting and to this component's own fields, so they must
    // not outlive either; OnDestroy disposes them.
    auto follow = [this](Engine::Rx::IReactiveProperty<bool>& setting, Engine::Ref<Engine::UI::Button>& button,
                         Engine::Ref<Engine::UI::Text>& label, const std::string& on, const std::string& off) {
        if (button)
            _subscriptions.Add(
                button->OnClick().Subscribe([&setting](Engine::Rx::Unit) { setting.SetValue(!setting.Value()); }));
        _subscriptions.Add(setting.Subscribe([&label, &on, &off](const bool& isOn) {
            if (label) label->text = isOn ? on : off;
        }));
    };
    follow(_settings->Music, _musicButton, _musicLabel, _musicOnText, _musicOffText);
    follow(_settings->Sound, _soundButton, _soundLabel, _soundOnText, _soundOffText);
    follow(_settings->Vibration, _vibrationButton, _vibrationLabel, _vibrationOnText, _vibrationOffText);
    ShowVibrationWhereFelt();
}

void AudioSwitchesUI::Update() {
    // A hidden panel skips the device check; the first Update after it shows again catches up.
    if (!_hidden) ShowVibrationWhereFelt();
}

void AudioSwitchesUI::ShowVibrationWhereFelt() {
    if (!_vibrationButton) return;
    auto* haptics = Engine::Current<Engine::Haptics::IHaptics>::Get();
    const bool felt = haptics && haptics->Available();
    Engine::GameObject& vibration = _vibrationButton->GetGameObject();
    // SetActive is called only on a change, since this runs each frame.
    if (vibration.ActiveSelf() != felt) vibration.SetActive(felt);
}

}  // namespace Varnik
