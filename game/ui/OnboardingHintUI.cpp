/*
 * Shows a steering hint with a swaying hand in the main menu until the player touches the screen
 * or has learnt to steer. Touches and flow states update _touched and _inMenu, and Refresh derives
 * the hint's visibility from them and Learned, so code that changes either flag has to call
 * Refresh afterwards. Completing a level marks the lesson as learnt.
 */
#include "game/ui/OnboardingHintUI.h"
#include "platform/scene/Fields.h"

#include <cmath>

#include "framework/input/IInputService.h"
#include "game/level/GameFlowState.h"
#include "game/progress/LevelResultService.h"
#include "game/progress/StorageService.h"
#include "game/ui/OnboardingStorage.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

void OnboardingHintUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _hint, _hand, _storage, _handTravel, _period);
}

void OnboardingHintUI::Inject(const Engine::DI::Container& container) {
    _progress = container.TryResolve<StorageService>();
    if (auto* input = container.TryResolve<Oskel::IInputService>())
        _subscriptions.Add(input->TouchStarted().Subscribe([this](const Oskel::IDeviceInputData*) {
            _touched = true;
            Refresh();
        }));
    if (auto* flow = container.TryResolve<IGameFlowStateProvider>())
        _subscriptions.Add(flow->StateStream().Subscribe([this](const GameFlowState& state) { Follow(state); }));
    // Without this storage the lesson can't be remembered: Learned stays false and the hint
    // returns on each new visit to the menu.
    if (!_storage) return;
    _storage->Load();
    if (auto* result = container.TryResolve<LevelResultService>())
        _subscriptions.Add(result->Complete.Subscribe([this](Engine::Rx::Unit) {
            // Nothing is refreshed here; the next touch or flow state picks up the new value.
            if (_storage && !_storage->SteeringLearned.Value()) _storage->SteeringLearned.SetValue(true);
        }));
}

bool OnboardingHintUI::IsShown() const { return _hint && _hint->GetGameObject().ActiveSelf(); }

void OnboardingHintUI::Awake() { Refresh(); }

void OnboardingHintUI::SetShown(bool shown) {
    if (_hint && _hint->GetGameObject().ActiveSelf() != shown) _hint->GetGameObject().SetActive(shown);
}

bool OnboardingHintUI::Learned() const {
    if (_storage && _storage->SteeringLearned.Value()) return true;
    // A save from before the lesson was remembered: past the first level, it was learnt too.
    return _storage && _progress && _progress->LevelIndex.Value() > 0;
}

void OnboardingHintUI::Follow(GameFlowState state) {
    const bool inMenu = state == GameFlowState::MainMenu;
    // Only the step into the menu counts. A repeated MainMenu state must not clear _touched, or a
    // hint already dismissed would come back.
    if (inMenu && !_inMenu) {
        // A fresh visit of the menu: teach again.
        _touched = false;
        _time = 0.0f;
    }
    _inMenu = inMenu;
    Refresh();
}

void OnboardingHintUI::Refresh() { SetShown(_inMenu && !_touched && !Learned()); }

void OnboardingHintUI::Update() {
    if (!IsShown() || !_hand) return;
    // Unscaled time keeps the hand moving even when the game's time scale is zero.
    _time += Engine::Time::unscaledDeltaTime();
    const float phase = _period > 0.0f ? _time / _period : 0.0f;
    // One _period is a full sway: a quarter of the way through, the sine is 1 and the hand stands
    // at +_handTravel; at three quarters it is at -_handTravel. A period of zero or less holds it
    // at the centre.
    _hand->anchoredPosition.x = _handTravel * std::sin(phase * 6.2831853f);
}

}  // namespace Varnik
