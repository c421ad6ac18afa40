#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Varnik {

// The eyes of a head: while the tube is near they follow it, pupils shifted; afterwards they
// turn back to rest. Each eye's first child carries its pupil.
class HeadEyesProps : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void OnDestroy() override;

    // Restarts the follow when already watching, so only one ever runs.
    void StartLookAt(Engine::Transform& target);
    void Release();
    bool IsWatching() const { return _disposable != nullptr; }

    std::vector<Engine::Ref<Engine::Transform>> _eyes;
    Engine::Vector3 _eyeRotationOffset{0.0f};
    float _eyeFocusDuration = 0.0f;

private:
    void LookAtCharacter(const Engine::Transform& target);
    void StopFollow();
    // The previous turn is killed first, so that a return to rest never fights a new follow.
    void KillEyeTweens();

    Engine::Rx::DisposablePtr _disposable;
    std::vector<Engine::Tweens::TweenPtr> _eyeTweens;
};

}  // namespace Varnik
