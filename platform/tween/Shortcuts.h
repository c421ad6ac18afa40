#pragma once
#include <functional>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweeners.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"

namespace Engine::Tweens {

// Moves (world or local space), one axis at a time too.
TweenPtr DOMove(Transform& transform, Vector3 endValue, float duration);
TweenPtr DOMoveX(Transform& transform, float endValue, float duration);
TweenPtr DOMoveY(Transform& transform, float endValue, float duration);
TweenPtr DOLocalMove(Transform& transform, Vector3 endValue, float duration);
TweenPtr DOLocalMoveZ(Transform& transform, float endValue, float duration);

// Rotations: along the shortest arc, or through Euler angles in degrees.
TweenPtr DORotateQuaternion(Transform& transform, Quaternion endValue, float duration);
TweenPtr DOLocalRotateQuaternion(Transform& transform, Quaternion endValue, float duration);
TweenPtr DORotate(Transform& transform, Vector3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DOLocalRotate(Transform& transform, Vector3 endDegrees, float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
TweenPtr DOScale(Transform& transform, Vector3 endValue, float duration);
TweenPtr DOScale(Transform& transform, float endValue, float duration);

// Punches swing out and back and end where they started.
TweenPtr DOPunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes of the local position, rotation (degrees) or scale; they end where they started.
TweenPtr DOShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true,
                         ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
TweenPtr DOShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true,
                         ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
TweenPtr DOShakeRotation(Transform& transform, float duration, float strength = 90, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true,
                         ShakeRandomnessMode mode = ShakeRandomnessMode::Full);
TweenPtr DOShakeScale(Transform& transform, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true, ShakeRandomnessMode mode = ShakeRandomnessMode::Full);

// Hops to a point (world or local space).
TweenPtr DOJump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration);
TweenPtr DOLocalJump(Transform& transform, Vector3 endValue, float jumpPower, int numJumps, float duration);

// UI.
TweenPtr DOFade(UI::CanvasGroup& group, float endValue, float duration);
TweenPtr DOAnchorPos(RectTransform& rect, Vector2 endValue, float duration);
TweenPtr DOAnchorPosY(RectTransform& rect, float endValue, float duration);

// Anything with a getter and a setter: float, Vector2 or Vector3. Pass `target` when the setter
// touches an object that may be destroyed, so the tween dies with it.
template <class T>
requires(std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) TweenPtr
    To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(const T&)>> setter,
       T endValue, float duration, const Object* target = nullptr) {
    auto tween = MakeTween<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
    if (target) tween->SetTarget(*target);
    return tween;
}

// A float from `from` to `to`, handed to `onValue` on every update.
TweenPtr DOVirtualFloat(float from, float to, float duration, std::function<void(float)> onValue);

}  // namespace Engine::Tweens
