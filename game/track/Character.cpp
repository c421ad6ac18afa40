/*
 * Moves the tube between its stage poses. The three pose methods differ only in the view's offset
 * and angles, the kind of move and the paste display, and pass these to ToState, which applies
 * them at once or as one sequence kept in _pose. ToState and ToInitShootState both stop the
 * earlier pose first, so it cannot go on pulling the tube away from the new one.
 */
#include "game/track/Character.h"

#include "platform/scene/Fields.h"

#include "game/track/CharacterCollider.h"
#include "game/track/BaseCapacityDisplay.h"
#include "game/track/TrackAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void Character::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _trackAgent, _collider, _view, _shootPoint, _capacityPresenter);
}

void Character::ToCollectState(const Engine::Vector3& characterPoint, float duration) {
    // The presenter is used here without a check because ToState drops this callback when there is
    // none.
    ToState(characterPoint, duration, Engine::Vector3(0.0f), Engine::Vector3(0.0f), Move::Straight,
            [this](float d) { return _capacityPresenter->ObserveCapacity(true, d); });
}

void Character::ToCleanState(const Engine::Vector3& characterPoint, float duration) {
    ToState(characterPoint, duration, CleanViewPosition, CleanViewAngles, Move::Jump,
            [this](float d) { return _capacityPresenter->ObserveCapacity(false, d); });
}

void Character::ToShootState(const Engine::Vector3& characterPoint, float duration) {
    ToState(characterPoint, duration, ShootViewPosition, Engine::Vector3(0.0f), Move::Straight,
            [this](float d) { return _capacityPresenter->PlayShootAnimation(d); });
}

void Character::ToPose(StagePose pose, const Engine::Vector3& characterPoint, float duration) {
    switch (pose) {
    case StagePose::Collect: ToCollectState(characterPoint, duration); break;
    case StagePose::Clean: ToCleanState(characterPoint, duration); break;
    case StagePose::Shoot: ToShootState(characterPoint, duration); break;
    }
}

void Character::ToInitShootState(const Engine::Vector3& characterPoint, const Engine::Quaternion& rotation) {
    StopPose();
    // No new display is started here, so any running one has to be stopped outright.
    if (auto* presenter = _capacityPresenter.Get()) presenter->StopAll();
    auto& view = *_view;
    view.SetLocalPosition(ShootViewPosition);
    view.SetLocalRotation(Engine::Math::Identity());
    auto& t = GetTransform();
    t.SetPosition(characterPoint);
    // The caller chooses the tube's rotation here, whereas the instant path of ToState resets it
    // to none.
    t.SetRotation(rotation);
}

void Character::StopPose() {
    // A sequence that has already ended is no longer active and only needs to be let go.
    if (_pose && _pose->IsActive()) _pose->Kill();
    _pose = nullptr;
}

void Character::ToState(const Engine::Vector3& characterPoint, float duration, const Engine::Vector3& viewPosition,
                        const Engine::Vector3& viewAngles, Move move, const Display& displayIfSet) {
    // Tubes without a presenter keep working: their poses just leave the paste display alone.
    Display display = _capacityPresenter ? displayIfSet : nullptr;
    auto& view = *_view;
    auto& t = GetTransform();
    // Zero angles mean an upright view, which is set or tweened as the identity rotation.
    bool turned = viewAngles != Engine::Vector3(0.0f);
    StopPose();
    if (duration <= 0) {
        view.SetLocalPosition(viewPosition);
        view.SetLocalRotation(turned ? Engine::Math::Euler(viewAngles) : Engine::Math::Identity());
        t.SetPosition(characterPoint);
        t.SetRotation(Engine::Math::Identity());
        // The returned tween is ignored, since a display hands one back only for a duration above
        // 0.
        if (display) display(0.0f);
        return;
    }
    // Everything runs together over the duration; the sequence lives until it ends.
    auto sequence = Tw::Sequence::Create();
    // The joined tweens start together with this appended one, so view, tube and display all run
    // over the same duration.
    sequence->Append(Tw::DOLocalMove(view, viewPosition, duration));
    sequence->Join(turned ? Tw::DOLocalRotate(view, viewAngles, duration)
                          : Tw::DOLocalRotateQuaternion(view, Engine::Math::Identity(), duration));
    // The jump is a single hop with a power of 1 that ends at characterPoint, just as the straight
    // move does.
    sequence->Join(move == Move::Jump ? Tw::DOJump(t, characterPoint, 1.0f, 1, duration)
                                      : Tw::DOMove(t, characterPoint, duration));
    // A display may hand back no tween. One that it does hand back belongs to the caller, and
    // joining it makes it end with the pose when StopPose kills the sequence.
    if (auto tween = display ? display(duration) : nullptr) sequence->Join(tween);
    _pose = sequence;
}

}  // namespace Varnik
