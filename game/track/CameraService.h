#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/spline/SplineSample.h"
#include "platform/tween/Tween.h"

namespace Oskel {
class CameraPresenter;
}

namespace Varnik {

// Holds the camera on a fixed pose relative to the track (not the tube): the sample's position
// plus an offset in the sample's frame, looking along the track turned by an extra angle.
class CameraService : public Engine::Component {
public:
    void Setup(const Engine::Vector3& offset, const Engine::Vector3& angle) {
        _offset = offset;
        _angle = angle;
    }
    // At once, ending a glide still under way (a restarted level starts where it starts).
    void TargetOn(const Engine::SplineSample& sample);
    // Glides there over `duration` seconds; the target is fixed at the call.
    void TargetOn(const Engine::SplineSample& sample, float duration);

    Engine::Vector3 PosePosition(const Engine::SplineSample& sample) const;
    Engine::Quaternion PoseRotation(const Engine::SplineSample& sample) const;

    // The presenter on this same object (the camera rig), found on first use; null without one.
    // The track poses above move this object, which is the rig the presenter moves too.
    Oskel::CameraPresenter* Presenter();

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Vector3 _offset{0.0f};
    Engine::Vector3 _angle{0.0f};
    Engine::Ref<Oskel::CameraPresenter> _presenter;
    Engine::Tweens::TweenPtr _glideMove, _glideTurn;
};

}  // namespace Varnik
