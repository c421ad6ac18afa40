#pragma once
#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Varnik {

class CameraService;
class CharacterContainerService;
class IGameFlowStateProvider;
class LevelStagesTransitionService;
class StorageService;

// What the run shows on top of its rules: a progress bar along the level's stages with the level
// number and the next, a pop of the tube for every strip it eats, and a camera shake with a red
// flash when a saw strikes. It only watches; no rule waits on it.
class GameFeedbackUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<Engine::RectTransform> _progressBar;   // shown during a run
    Engine::Ref<Engine::RectTransform> _progressFill;  // its right edge follows the progress
    Engine::Ref<Engine::UI::Text> _currentLevelText;
    Engine::Ref<Engine::UI::Text> _nextLevelText;
    Engine::Ref<Engine::UI::Image> _flash;
    // A world effect that plays itself out where the tube eats a strip.
    Engine::PrefabPtr _pickupBurst;
    float _flashAlpha = 0.45f;
    float _flashDuration = 0.35f;
    float _shakeStrength = 0.25f;
    float _shakeDuration = 0.3f;
    float _popScale = 0.18f;
    float _popDuration = 0.25f;

    void Inject(const Engine::DI::Container& container) override;
    void Awake() override;
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void OnDestroy() override { _subscriptions.Dispose(); }
    void Fields(Engine::FieldVisitor& v) override;

    // 0 at the start of the first stage, 1 at the end of the last.
    float LevelProgress() const;
    // What a strip eaten and a saw strike show; called from the tube's contacts.
    void PopTube();
    void StrikeBySaw();

private:
    // The bar shows for as long as a run lasts (the flow says when).
    void ShowRun(bool running);

    bool _running = false;
    LevelStagesTransitionService* _stages = nullptr;
    CharacterContainerService* _characters = nullptr;
    CameraService* _camera = nullptr;
    StorageService* _storage = nullptr;
    Engine::Rx::CompositeDisposable _subscriptions;
    Engine::Tweens::TweenPtr _pop;
    Engine::Tweens::TweenPtr _flashTween;
    float _shownProgress = 0.0f;
};

}  // namespace Varnik
