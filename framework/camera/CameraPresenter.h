#pragma once
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"

namespace Engine {
class Transform;
}

namespace Oskel {

class CameraConstantWidth;

// Moves the camera rig (the camera's parent) to a pose, at once or with a tween, and shakes the
// camera inside the rig, so a shake never fights a move.
class CameraPresenter : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;

    // The camera set in the scene, else the main camera (kept from the first call).
    Engine::Camera* Camera();
    // The rig: the camera's parent. Throws InvalidOperationException when there is no camera
    // or it has no parent.
    Engine::Transform& CameraParent();
    // Looked up on every call: it may be added or removed at run time.
    Oskel::CameraConstantWidth* CameraConstantWidth();

    // The rig takes the point's world position and rotation.
    void MoveTo(const Engine::Transform& point);
    void MoveTo(const Engine::Vector3& pos, const Engine::Quaternion& rotation);
    // The rig takes `pos`; the camera itself (not the rig) takes the world rotation of the Euler
    // angles in degrees.
    void MoveTo(const Engine::Vector3& pos, const Engine::Vector3& eulerAngles);

    // Straightens the camera inside the rig, then moves and turns the rig together over `time`
    // seconds; `ease` bends the whole sequence.
    Engine::Tweens::SequencePtr MoveToAnimated(const Engine::Transform& point, float time, Engine::Tweens::Ease ease);
    Engine::Tweens::SequencePtr MoveToAnimated(const Engine::Vector3& pos, const Engine::Quaternion& rotation,
                                               float time, Engine::Tweens::Ease ease);

    // Shakes the camera's local position; a shake still running is completed first, so the camera
    // starts again from its rest position.
    Engine::Tweens::TweenPtr Shake(float duration, float strength);

    Engine::Ref<Engine::Camera> camera;

private:
    Engine::Camera& RequiredCamera();

    Engine::Tweens::TweenPtr _shakeTween;
};

}  // namespace Oskel
