/*
 * Turns the game flow's state, the tube's position and its contacts into what the player sees.
 * Inject makes the subscriptions: the flow's state goes to ShowRun, which sets _running and so
 * decides whether Update refreshes the bar, while contacts start the pop or the shake and flash
 * directly. Services are looked up with TryResolve and checked before use, so a missing one costs
 * just the effects that depend on it.
 */
#include "game/ui/GameFeedbackUI.h"
#include "platform/scene/Fields.h"

#include <algorithm>
#include <string>

#include "framework/camera/CameraPresenter.h"
#include "game/level/GameFlowState.h"
#include "game/progress/StorageService.h"
#include "game/props/SawPropsTrigger.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStagesContainer.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackAgent.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void GameFeedbackUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _progressBar, _progressFill, _currentLevelText, _nextLevelText, _flash, _pickupBurst, _flashAlpha,
                  _flashDuration, _shakeStrength, _shakeDuration, _popScale, _popDuration);
}

void GameFeedbackUI::Inject(const Engine::DI::Container& c) {
    _stages = c.TryResolve<LevelStagesTransitionService>();
    _characters = c.TryResolve<CharacterContainerService>();
    _camera = c.TryResolve<CameraService>();
    _storage = c.TryResolve<StorageService>();
    if (auto* triggers = c.TryResolve<CharacterTriggerHandlerService>()) {
        _subscriptions.Add(
            triggers->RegisterEnter<ToothPastePropsTrigger>([this](ToothPastePropsTrigger&) { PopTube(); }));
        _subscriptions.Add(triggers->RegisterEnter<SawPropsTrigger>([this](SawPropsTrigger&) { StrikeBySaw(); }));
    }
    if (auto* flow = c.TryResolve<IGameFlowStateProvider>())
        _subscriptions.Add(flow->StateStream().Subscribe(
            [this](const GameFlowState& state) { ShowRun(state == GameFlowState::Game); }));
}

// Applies whatever _running holds, either the default false or the last state the flow reported,
// so the bar's object matches it from the start.
void GameFeedbackUI::Awake() { ShowRun(_running); }

void GameFeedbackUI::ShowRun(bool running) {
    _running = running;
    // Update only ever raises the shown value, so without this reset the next run would open with
    // the bar where the last one left it.
    if (!running) _shownProgress = 0.0f;
    if (_progressBar && _progressBar->GetGameObject().ActiveSelf() != running)
        _progressBar->GetGameObject().SetActive(running);
}

// Counts the stages before the current one, adds the share of the current track already covered,
// and divides by the number of stages: halfway along the second of three gives (1 + 0.5) / 3 =
// 0.5. Anything missing on the way, such as a stage, tube or container, gives 0, which Update's
// maximum turns into a bar that stands still.
float GameFeedbackUI::LevelProgress() const {
    if (!_stages || !_stages->CurrentStage() || !_characters || !_characters->Character()) return 0.0f;
    // The level's stages are the current stage's siblings under its container.
    LevelStage* current = _stages->CurrentStage();
    Engine::GameObject* level = current->GetGameObject().Parent();
    auto* container = level ? level->GetComponent<LevelStagesContainer>() : nullptr;
    if (!container) return 0.0f;
    const auto& stages = container->Stages();
    const auto at = std::find(stages.begin(), stages.end(), current);
    // A stage that isn't in the container's list has no index to count from; the empty check also
    // keeps the division below from dividing by zero.
    if (stages.empty() || at == stages.end()) return 0.0f;
    const TrackAgent* agent = _characters->Character()->Agent();
    // A tube without an agent counts as standing at the start of its stage, so the finished stages
    // still show.
    const float along = agent ? std::clamp(static_cast<float>(agent->Percent()), 0.0f, 1.0f) : 0.0f;
    return (static_cast<float>(at - stages.begin()) + along) / static_cast<float>(stages.size());
}

void GameFeedbackUI::Update() {
    if (!_running) return;
    // Never backwards: while the tube crosses to the next stage the two tracks disagree for a moment.
    _shownProgress = std::max(_shownProgress, LevelProgress());
    if (_progressFill) _progressFill->anchorMax.x = _shownProgress;
    if (_storage) {
        // Levels count from 1 for players.
        const long long level = static_cast<long long>(_storage->LevelIndex.Value()) + 1;  // the last index too
        if (_currentLevelText) _currentLevelText->text = std::to_string(level);
        if (_nextLevelText) _nextLevelText->text = std::to_string(level + 1);
    }
}

void GameFeedbackUI::PopTube() {
    if (!_characters || !_characters->Character()) return;
    if (_pickupBurst) {
        // In the world, not on the tube: the particles stay where the strip was eaten.
        Engine::GameObject* burst = Engine::Instantiate(_pickupBurst, nullptr);
        const Engine::Transform& tube = _characters->Character()->GetTransform();
        // The offset follows the tube's own up axis, so the burst stays above the tube even where
        // the track tilts it.
        burst->GetTransform().SetPosition(tube.Position() + tube.Up() * 0.8f);
    }
    // The drawn tube only: its root carries the trigger sphere, which must keep its size.
    auto* view = _characters->Character()->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    if (!view) return;
    // Killing with completion returns the view to its rest scale before the new punch starts from
    // it; strips eaten in quick succession would otherwise leave the tube swollen or shrunken.
    if (_pop && _pop->IsActive()) _pop->Kill(true);
    _pop = Tw::DOPunchScale(view->GetTransform(), Engine::Vector3(_popScale), _popDuration, 6, 0.5f);
    _pop->SetLink(view->GetGameObject());
}

void GameFeedbackUI::StrikeBySaw() {
    if (_camera)
        if (auto* presenter = _camera->Presenter()) presenter->Shake(_shakeDuration, _shakeStrength);
    if (!_flash) return;
    // The old fade is dropped where it is, with no need to complete it, because the next lines set
    // the alpha afresh. Left running, it would write to the same alpha as the new fade.
    if (_flashTween && _flashTween->IsActive()) _flashTween->Kill(false);
    Engine::UI::Image* flash = _flash.Get();
    flash->color.a = _flashAlpha;
    _flashTween = Tw::To<float>([flash] { return flash->color.a; }, [flash](const float& a) { flash->color.a = a; },
                                0.0f, _flashDuration, flash)
                      ->SetEase(Tw::Ease::OutQuad);
}

}  // namespace Varnik
