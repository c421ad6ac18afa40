#pragma once
#include "framework/installers/Installer.h"
#include "platform/core/Math.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"

namespace Varnik {

class LevelResultService;

// The moment a level is complete, on the tube: a burst goes off where it stands and the tube jumps
// for joy, spinning, and lands back in its pose, all inside the pause before the win screen.
// Nothing waits for it and it changes no pose: the tube ends where it started.
class FinishCelebrationVFX : public Engine::Component, public Oskel::IInjectable {
public:
    Engine::PrefabPtr _burst;
    // What jumps (the visible tube inside the pose the stages give its parent).
    Engine::Ref<Engine::Transform> _body;
    float _jumpHeight = 1.4f;
    int _jumps = 2;
    float _jumpDuration = 1.2f;
    float _turns = 2.0f;

    void Inject(const Engine::DI::Container& container) override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

    // Runs on its own when the level is complete.
    void Play();

private:
    LevelResultService* _levelResult = nullptr;
    Engine::Rx::CompositeDisposable _subscriptions;
    Engine::Tweens::SequencePtr _jump;
};

}  // namespace Varnik
