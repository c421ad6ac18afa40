/*
 * Keeps the pause controls in step with GamePause. Clicks only call into GamePause; what is
 * visible then follows from its Running and Paused streams, which both lead to Refresh. Inject has
 * to come before Awake, since Awake subscribes only when a GamePause was found.
 */
#include "game/ui/PauseScreenUI.h"

#include "game/level/GamePause.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

namespace {
void Show(Engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
}  // namespace

void PauseScreenUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _pauseButton, _panel, _resumeButton, _restartButton, _quitButton);
}

void PauseScreenUI::Inject(const Engine::DI::Container& container) { _pause = container.TryResolve<GamePause>(); }

void PauseScreenUI::Awake() {
    // Without a GamePause nothing is subscribed, so Refresh, reached just from the subscriptions
    // below, can use _pause unchecked.
    if (!_pause) return;
    auto on = [this](Engine::Ref<Engine::UI::Button>& button, std::function<void()> action) {
        // The handler keeps its own copy of action, because the parameter ends with this call.
        if (button) _subscriptions.Add(button->OnClick().Subscribe([action](Engine::Rx::Unit) { action(); }));
    };
    on(_pauseButton, [this] { _pause->Pause(); });
    on(_resumeButton, [this] { _pause->Resume(); });
    on(_restartButton, [this] { _pause->Restart(); });
    on(_quitButton, [this] { _pause->Quit(); });
    // Shown by what changes, not looked at every frame.
    _subscriptions.Add(_pause->Running().Subscribe([this](const bool&) { Refresh(); }));
    _subscriptions.Add(_pause->Paused().Subscribe([this](const bool&) { Refresh(); }));
}

void PauseScreenUI::Refresh() {
    const bool paused = _pause->Paused().Value();
    // Being paused wins over running: the button gives way to the panel until the run resumes.
    if (_pauseButton) Show(&_pauseButton->GetGameObject(), !paused && _pause->Running().Value());
    if (_panel) Show(&_panel->GetGameObject(), paused);
    if (_quitButton) Show(&_quitButton->GetGameObject(), _pause->CanQuit());
}

}  // namespace Varnik
