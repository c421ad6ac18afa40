#pragma once
#include "game/level/GameFlowState.h"
#include "framework/installers/Installer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Varnik {

class OnboardingStorage;
class StorageService;

// The main menu's lesson: a hand that sways from side to side under "Drag to steer / Tap to
// play", shown each time the main menu opens and gone at the first touch, until the player has
// finished a level (remembered in the save); from then on never again.
class OnboardingHintUI : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::Ref<Engine::RectTransform> _hint;
    Engine::Ref<Engine::RectTransform> _hand;
    // Where "learnt" is kept; without one the lesson comes back on every visit.
    Engine::Ref<OnboardingStorage> _storage;
    float _handTravel = 150.0f;  // canvas units to either side
    float _period = 1.6f;        // seconds for one sway there and back

    void Inject(const Engine::DI::Container& container) override;
    void Awake() override;
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void OnDestroy() override { _subscriptions.Dispose(); }
    void Fields(Engine::FieldVisitor& v) override;

    bool IsShown() const;

private:
    void Follow(GameFlowState state);
    void Refresh();
    void SetShown(bool shown);
    bool Learned() const;

    StorageService* _progress = nullptr;
    Engine::Rx::CompositeDisposable _subscriptions;
    bool _inMenu = false;
    bool _touched = false;
    float _time = 0.0f;
};

}  // namespace Varnik
