/*
 * Poses the camera through its parent transform, the rig, and shakes the camera's own transform
 * beneath it. Moves and shakes throw when there is no camera, and moves also when it has no
 * parent. The two kinds of move treat the camera's own rotation differently: the Euler MoveTo sets
 * it, the quaternion MoveTo leaves it as it is, and MoveToAnimated clears it.
 */
#include "framework/camera/CameraPresenter.h"

#include "platform/scene/Fields.h"

#include "framework/camera/CameraConstantWidth.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace Oskel {

Engine::Camera* CameraPresenter::Camera() {
    if (!camera) camera.Reset(Engine::Camera::Main());
    return camera.Get();
}

Engine::Camera& CameraPresenter::RequiredCamera() {
    // Turns the null that Camera() may return into an exception, for callers that cannot go on
    // without one; CameraConstantWidth() passes the null on instead.
    Engine::Camera* c = Camera();
    if (!c) throw Engine::InvalidOperationException("CameraPresenter has no camera to present");
    return *c;
}

Engine::Transform& CameraPresenter::CameraParent() {
    Engine::Transform* rig = RequiredCamera().GetTransform().Parent();
    if (!rig) throw Engine::InvalidOperationException("The camera of CameraPresenter has no rig to move");
    return *rig;
}

CameraConstantWidth* CameraPresenter::CameraConstantWidth() {
    Engine::Camera* c = Camera();
    // The method hides the class of the same name in this scope, so the type needs its namespace.
    return c ? c->GetComponent<Oskel::CameraConstantWidth>() : nullptr;
}

void CameraPresenter::MoveTo(const Engine::Transform& point) { MoveTo(point.Position(), point.Rotation()); }

void CameraPresenter::MoveTo(const Engine::Vector3& pos, const Engine::Quaternion& rotation) {
    Engine::Transform& rig = CameraParent();
    rig.SetPosition(pos);
    rig.SetRotation(rotation);
}

void CameraPresenter::MoveTo(const Engine::Vector3& pos, const Engine::Vector3& eulerAngles) {
    CameraParent().SetPosition(pos);
    // This is a world rotation, so the camera ends up facing the given angles whatever the rig's
    // own rotation, which stays unchanged.
    RequiredCamera().GetTransform().SetRotation(Engine::Math::Euler(eulerAngles));
}

Engine::Tweens::SequencePtr CameraPresenter::MoveToAnimated(const Engine::Transform& point, float time,
                                                            Engine::Tweens::Ease ease) {
    return MoveToAnimated(point.Position(), point.Rotation(), time, ease);
}

Engine::Tweens::SequencePtr CameraPresenter::MoveToAnimated(const Engine::Vector3& pos,
                                                            const Engine::Quaternion& rotation, float time,
                                                            Engine::Tweens::Ease ease) {
    using namespace Engine::Tweens;
    Engine::Transform& rig = CameraParent();
    // Applied at once, not tweened. With no local rotation left, the camera's world rotation
    // equals the rig's, so it finishes exactly at the requested one.
    RequiredCamera().GetTransform().SetLocalRotation(Engine::Math::Identity());
    return Sequence::Create()
        ->Insert(0, DOMove(rig, pos, time))
        ->Insert(0, DORotateQuaternion(rig, rotation, time))
        ->SetEase(ease);
}

Engine::Tweens::TweenPtr CameraPresenter::Shake(float duration, float strength) {
    if (_shakeTween) {
        // Complete must come before Kill: a shake killed midway would leave the camera at its
        // current offset, and the next shake would start from there.
        _shakeTween->Complete();
        _shakeTween->Kill();
    }
    _shakeTween = Engine::Tweens::DOShakePosition(RequiredCamera().GetTransform(), duration, strength, 10, 90, true,
                                                  Engine::Tweens::ShakeRandomnessMode::Full);
    return _shakeTween;
}

void CameraPresenter::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, camera); }

}  // namespace Oskel
