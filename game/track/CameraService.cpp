/*
 * Places the camera's object from a track sample, either at once or with a pair of tweens for
 * position and rotation. Both ways use the same pose methods, so a glide ends exactly where a jump
 * would land.
 */
#include "game/track/CameraService.h"

#include "platform/scene/Fields.h"

#include "framework/camera/CameraPresenter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

Engine::Vector3 CameraService::PosePosition(const Engine::SplineSample& sample) const {
    // The offset is turned with the sample, so the camera keeps its place relative to the track
    // through bends.
    return sample.position + sample.rotation * _offset;
}

Engine::Quaternion CameraService::PoseRotation(const Engine::SplineSample& sample) const {
    // The extra angle stands on the right, so it applies within the track's frame and not about
    // the world axes.
    return sample.rotation * Engine::Math::Euler(_angle);
}

Oskel::CameraPresenter* CameraService::Presenter() {
    if (!_presenter) _presenter.Reset(GetComponent<Oskel::CameraPresenter>());
    return _presenter.Get();
}

void CameraService::TargetOn(const Engine::SplineSample& sample) {
    // Running glides are killed first, or their next tick would overwrite the pose set below.
    for (auto* glide : {&_glideMove, &_glideTurn}) {
        if (*glide && (*glide)->IsActive()) (*glide)->Kill();
        *glide = nullptr;
    }
    auto& t = GetTransform();
    t.SetPosition(PosePosition(sample));
    t.SetRotation(PoseRotation(sample));
}

void CameraService::TargetOn(const Engine::SplineSample& sample, float duration) {
    auto& t = GetTransform();
    _glideMove = Engine::Tweens::DOMove(t, PosePosition(sample), duration);
    _glideTurn = Engine::Tweens::DORotateQuaternion(t, PoseRotation(sample), duration);
}

void CameraService::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _offset, _angle); }

}  // namespace Varnik
