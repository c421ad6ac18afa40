/*
 * Moves a head's eyes by two means at once: a per-frame subscription aims each eye at the target,
 * and tweens turn its first child by a fixed offset. StartLookAt and Release both stop the follow
 * and kill the old tweens before setting up their own motion. Without that stop, Release would
 * have its turn to rest undone by the next frame's aim.
 */
#include "game/cleaning/HeadEyesProps.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void HeadEyesProps::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _eyes, _eyeRotationOffset, _eyeFocusDuration); }

void HeadEyesProps::OnDestroy() {
    StopFollow();
    KillEyeTweens();
}

void HeadEyesProps::StartLookAt(Engine::Transform& target) {
    StopFollow();
    KillEyeTweens();
    Engine::Ref<Engine::Transform> watched(&target);
    _disposable = Engine::Time::Loop().EveryUpdate().Subscribe([this, watched](const long&) {
        // Skips the frame once the target is gone; the subscription itself stays until StopFollow.
        if (auto* t = watched.Get()) LookAtCharacter(*t);
    });
    for (auto& eye : _eyes) {
        auto* e = eye.Get();
        // An eye without a child still follows the target, but has no pupil to shift.
        if (!e || e->ChildCount() == 0) continue;
        _eyeTweens.push_back(Tw::DOLocalRotate(*e->GetChild(0), _eyeRotationOffset, _eyeFocusDuration));
    }
}

void HeadEyesProps::Release() {
    StopFollow();
    KillEyeTweens();
    for (auto& eye : _eyes) {
        auto* e = eye.Get();
        if (!e) continue;
        _eyeTweens.push_back(Tw::DORotate(*e, Engine::Vector3(0.0f), _eyeFocusDuration));
        if (e->ChildCount() > 0)
            _eyeTweens.push_back(Tw::DOLocalRotate(*e->GetChild(0), Engine::Vector3(0.0f), _eyeFocusDuration));
    }
}

void HeadEyesProps::LookAtCharacter(const Engine::Transform& target) {
    for (auto& eye : _eyes)
        if (auto* e = eye.Get()) e->LookAt(target.Position(), Engine::Math::Up());
}

void HeadEyesProps::StopFollow() {
    if (_disposable) _disposable->Dispose();
    // A null handle is what IsWatching takes as not following.
    _disposable.reset();
}

void HeadEyesProps::KillEyeTweens() {
    for (auto& tween : _eyeTweens)
        if (tween) tween->Kill(false);
    _eyeTweens.clear();
}

}  // namespace Varnik
