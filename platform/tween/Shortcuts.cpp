/*
 * Builds ready-made tweens for transforms, canvas groups and rects by pairing a getter and a
 * setter with an end value. Each shortcut for an object captures a raw pointer to it, passes the
 * two functions to MakeTween and lets OnTarget name the object as the tween's target. The
 * shortcuts don't call these functions themselves; the tween does as it runs. DOVirtualFloat
 * differs: it feeds a callback and has no target.
 */
#include "platform/tween/Shortcuts.h"

namespace Engine::Tweens {

namespace {

// The getters and setters hold raw pointers, so a tween must not outlive its object; the target is
// what ties the two lives together. The concrete tween type is kept here, and callers let it
// convert to TweenPtr.
template <class T>
std::shared_ptr<T> OnTarget(std::shared_ptr<T> tween, const Object& target) {
    tween->SetTarget(target);
    return tween;
}

// `axis` is 0, 1 or 2 for x, y or z. `local` picks the space for reading and writing alike, as
// mixing the two would make the object jump under a moved parent.
TweenPtr MoveAxis(Transform& t, float endValue, float duration, bool local, int axis) {
    Transform* p = &t;
    auto get = [p, local, axis]() { return (local ? p->LocalPosition() : p->Position())[axis]; };
    auto set = [p, local, axis](const float& v) {
        // The whole position is read again on each write and one component replaced, so tweens of
        // x and y can run on one transform together: at (1, 2, 3), writing 5 on axis 1 gives (1,
        // 5, 3).
        Vector3 pos = local ? p->LocalPosition() : p->Position();
        pos[axis] = v;
        local ? p->SetLocalPosition(pos) : p->SetPosition(pos);
    };
    return OnTarget(MakeTween<ValueTween<float>>(get, set, endValue, duration), t);
}

// Serves the shortcuts that animate a whole Vector3. `get` and `set` must be for the same
// property, or the tween would start from a value it doesn't change.
TweenPtr Vector3Tween(Transform& t, Vector3 endValue, float duration, std::function<Vector3()> get,
                      std::function<void(const Vector3&)> set) {
    return OnTarget(MakeTween<ValueTween<Vector3>>(std::move(get), std::move(set), endValue, duration), t);
}

}  // namespace

TweenPtr DOMove(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Vector3Tween(
        t, endValue, duration, [p] { return p->Position(); }, [p](const Vector3& v) { p->SetPosition(v); });
}
TweenPtr DOMoveX(Transform& t, float endValue, float duration) { return MoveAxis(t, endValue, duration, false, 0); }
TweenPtr DOMoveY(Transform& t, float endValue, float duration) { return MoveAxis(t, endValue, duration, false, 1); }

TweenPtr DOLocalMove(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Vector3Tween(
        t, endValue, duration, [p] { return p->LocalPosition(); }, [p](const Vector3& v) { p->SetLocalPosition(v); });
}
TweenPtr DOLocalMoveZ(Transform& t, float endValue, float duration) { return MoveAxis(t, endValue, duration, true, 2); }

// A quaternion can't tell a turn of 360 degrees from none, so full turns can't be asked for here;
// the end is an orientation, not an amount of turning.
TweenPtr DORotateQuaternion(Transform& t, Quaternion endValue, float duration) {
    Transform* p = &t;
    return OnTarget(MakeTween<QuaternionTween>([p] { return p->Rotation(); },
                                               [p](const Quaternion& q) { p->SetRotation(q); }, endValue, duration),
                    t);
}

TweenPtr DOLocalRotateQuaternion(Transform& t, Quaternion endValue, float duration) {
    Transform* p = &t;
    return OnTarget(
        MakeTween<QuaternionTween>([p] { return p->LocalRotation(); },
                                   [p](const Quaternion& q) { p->SetLocalRotation(q); }, endValue, duration),
        t);
}

// The tween reads and writes quaternions while the end stays in degrees; EulerTween bridges the
// two according to `mode`.
TweenPtr DORotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode) {
    Transform* p = &t;
    return OnTarget(MakeTween<EulerTween>([p] { return p->Rotation(); },
                                          [p](const Quaternion& q) { p->SetRotation(q); }, endDegrees, duration, mode),
                    t);
}

TweenPtr DOLocalRotate(Transform& t, Vector3 endDegrees, float duration, RotateMode mode) {
    Transform* p = &t;
    return OnTarget(
        MakeTween<EulerTween>([p] { return p->LocalRotation(); }, [p](const Quaternion& q) { p->SetLocalRotation(q); },
                              endDegrees, duration, mode),
        t);
}

TweenPtr DOScale(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Vector3Tween(
        t, endValue, duration, [p] { return p->LocalScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); });
}
// One number becomes a Vector3 and goes through the other overload, so both share one getter and
// setter.
TweenPtr DOScale(Transform& t, float endValue, float duration) { return DOScale(t, Vector3(endValue), duration); }

namespace {

// Getter and setter of a transform's local position, Euler angles or scale.
enum class Channel { Position, Rotation, Scale };

// Scale breaks out of the switch and is served by the last return, so every path yields a
// function. Set has the same shape, and the two must agree on the property behind each channel,
// because Punch and Shake pass one channel to both.
std::function<Vector3()> Get(Transform* p, Channel c) {
    switch (c) {
    case Channel::Position: return [p] { return p->LocalPosition(); };
    case Channel::Rotation: return [p] { return p->LocalEulerAngles(); };
    case Channel::Scale: break;
    }
    return [p] { return p->LocalScale(); };
}

// Rotation is written as Euler angles, which is why strengths on that channel are in degrees.
std::function<void(const Vector3&)> Set(Transform* p, Channel c) {
    switch (c) {
    case Channel::Position: return [p](const Vector3& v) { p->SetLocalPosition(v); };
    case Channel::Rotation: return [p](const Vector3& v) { p->SetLocalEulerAngles(v); };
    case Channel::Scale: break;
    }
    return [p](const Vector3& v) { p->SetLocalScale(v); };
}

// The amount comes before the duration here, while Shake takes the duration first; both follow the
// order of their public shortcuts.
TweenPtr Punch(Transform& t, Channel c, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OnTarget(MakeTween<PunchTween>(Get(&t, c), Set(&t, c), punch, duration, vibrato, elasticity), t);
}

TweenPtr Shake(Transform& t, Channel c, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
               ShakeRandomnessMode mode) {
    return OnTarget(
        MakeTween<ShakeTween>(Get(&t, c), Set(&t, c), duration, strength, vibrato, randomness, fadeOut, mode), t);
}

}  // namespace

// Works on the local position, unlike DOMove, so the swing goes along with a parent that moves
// meanwhile.
TweenPtr DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Position, punch, duration, vibrato, elasticity);
}
TweenPtr DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, Channel::Scale, punch, duration, vibrato, elasticity);
}

// Shake wants its strength as a Vector3, so the single number is converted; DOShakeRotation has an
// overload that takes the vector directly.
TweenPtr DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                         ShakeRandomnessMode mode) {
    return Shake(t, Channel::Position, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}
TweenPtr DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                         ShakeRandomnessMode mode) {
    return Shake(t, Channel::Rotation, duration, strength, vibrato, randomness, fadeOut, mode);
}
TweenPtr DOShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                         ShakeRandomnessMode mode) {
    return Shake(t, Channel::Rotation, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}
TweenPtr DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                      ShakeRandomnessMode mode) {
    return Shake(t, Channel::Scale, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}

// Hops in world space. For an object whose parent moves during the hop, DOLocalJump keeps the path
// relative to that parent.
TweenPtr DOJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration) {
    Transform* p = &t;
    return OnTarget(MakeTween<JumpTween>([p] { return p->Position(); }, [p](const Vector3& v) { p->SetPosition(v); },
                                         endValue, jumpPower, numJumps, duration),
                    t);
}

TweenPtr DOLocalJump(Transform& t, Vector3 endValue, float jumpPower, int numJumps, float duration) {
    Transform* p = &t;
    return OnTarget(
        MakeTween<JumpTween>([p] { return p->LocalPosition(); }, [p](const Vector3& v) { p->SetLocalPosition(v); },
                             endValue, jumpPower, numJumps, duration),
        t);
}

// Two fades running on one group both write alpha, and the one updated last in a frame wins.
TweenPtr DOFade(UI::CanvasGroup& group, float endValue, float duration) {
    UI::CanvasGroup* g = &group;
    return OnTarget(MakeTween<ValueTween<float>>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; },
                                                 endValue, duration),
                    group);
}

// Writes x and y together, so running it beside DOAnchorPosY on one rect makes them compete for y.
TweenPtr DOAnchorPos(RectTransform& rect, Vector2 endValue, float duration) {
    RectTransform* r = &rect;
    return OnTarget(
        MakeTween<ValueTween<Vector2>>([r] { return r->anchoredPosition; },
                                       [r](const Vector2& v) { r->anchoredPosition = v; }, endValue, duration),
        rect);
}

// Assigns y alone, which leaves x free for another tween or for layout code.
TweenPtr DOAnchorPosY(RectTransform& rect, float endValue, float duration) {
    RectTransform* r = &rect;
    return OnTarget(
        MakeTween<ValueTween<float>>([r] { return r->anchoredPosition.y; },
                                     [r](const float& v) { r->anchoredPosition.y = v; }, endValue, duration),
        rect);
}

// The getter returns the fixed `from`, so there is no outside value to read. With no target set,
// nothing here ties the tween to an object: a caller whose callback uses one should call SetLink
// on the result or kill the tween in time.
TweenPtr DOVirtualFloat(float from, float to, float duration, std::function<void(float)> onValue) {
    auto tween = MakeTween<ValueTween<float>>([from] { return from; },
                                              [onValue = std::move(onValue)](const float& v) {
                                                  // Calling an empty std::function throws, so the test
                                                  // lets a tween without a callback simply run for its
                                                  // duration.
                                                  if (onValue) onValue(v);
                                              },
                                              to, duration);
    tween->SetFrom(from);
    return tween;
}

}  // namespace Engine::Tweens
