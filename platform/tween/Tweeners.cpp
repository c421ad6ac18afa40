/*
 * Works out what the rotation, punch, shake and jump tweens write to their targets each frame.
 * Startup reads the current value through the getter and fixes the data for the run, such as a
 * change in angles or a list of shake points. Render then maps t onto that data and calls the
 * setter; punches and shakes supply only Offset, which the base class adds to the start value.
 * Startup must come before the first Render, which reads what it stored.
 */
#include "platform/tween/Tweeners.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Current.h"
#include "platform/tween/TweenManager.h"

namespace Engine::Tweens {

namespace {

constexpr float Pi = 3.14159265358979323846f;

float WrapHalfTurn(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its dividend, so -190 gives -10 here, then 350, and ends as 170. The
    // result lies in [-180, 180); exactly 180 becomes -180.
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

void EulerTween::Startup() {
    _start = Math::ToEuler(_getter());
    Vector3 target = IsRelative() ? _start + _end : _end;
    _change = target - _start;
    // From 350 to 10 the change of -340 wraps to 20. A relative turn keeps its full size even in
    // Fast mode.
    if (_mode == RotateMode::Fast && !IsRelative())
        _change = {WrapHalfTurn(_change.x), WrapHalfTurn(_change.y), WrapHalfTurn(_change.z)};
}

void EulerTween::Render(float t, int loopIndex) {
    // Incremental loops continue from where the last one ended: t 0.25 in loop 2 gives 2.25
    // changes.
    float k = GetLoopType() == LoopType::Incremental ? t + static_cast<float>(loopIndex) : t;
    _setter(Math::Euler(_start + _change * k));
}

// Half swings are rounded to a whole number, at least 1, so the sine ends at zero; vibrato 10 over
// 0.5 seconds gives 5.
PunchTween::PunchTween(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato, float elasticity)
    : OffsetTween(std::move(getter), std::move(setter), duration),
      _punch(punch),
      _halfSwings(std::max(1.0f, std::round(static_cast<float>(std::max(vibrato, 1)) * duration))),
      _elasticity(Math::Clamp01(elasticity)) {}

Vector3 PunchTween::Offset(float t) const {
    // A sine of `_halfSwings` half waves under a straight fade: out along the punch, back past the
    // start (scaled by elasticity), and so on, ending at rest.
    float s = std::sin(Pi * _halfSwings * t) * (1 - t);
    if (s < 0) s *= _elasticity;
    return _punch * s;
}

ShakeTween::ShakeTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut, ShakeRandomnessMode mode)
    : OffsetTween(std::move(getter), std::move(setter), duration),
      _strength(strength),
      _vibrato(std::max(vibrato, 1)),
      _randomness(std::clamp(randomness, 0.0f, 180.0f)),
      _fadeOut(fadeOut),
      _mode(mode) {}

void ShakeTween::Startup() {
    OffsetTween::Startup();
    TweenManager* manager = Current<TweenManager>::Get();
    // The fixed seed makes shakes without a manager repeat the same path.
    Random fallback(1);
    Random& random = manager ? manager->GetRandom() : fallback;

    int swings = std::max(2, static_cast<int>(std::round(static_cast<float>(_vibrato) * Duration(false))));
    float spread = _mode == ShakeRandomnessMode::Harmonic ? _randomness * 0.25f : _randomness;
    // The loop fills only the inner points, so both ends stay zero.
    _points.assign(static_cast<size_t>(swings) + 1, Vector3(0.0f));
    Vector3 direction = random.OnUnitSphere();
    for (int i = 1; i < swings; ++i) {
        if (i > 1) {
            // Swing back the other way, turned off the line by up to `spread` degrees.
            Vector3 axis = glm::cross(direction, random.OnUnitSphere());
            // Parallel vectors have no usable cross product; Right covers a direction that is
            // itself vertical.
            if (glm::length2(axis) < 1e-8f) axis = glm::cross(direction, Math::Up());
            if (glm::length2(axis) < 1e-8f) axis = Math::Right();
            direction = Math::AngleAxis(random.Range(-spread, spread), axis) * -direction;
        }
        // With 5 swings the inner points fade to 0.8, 0.6, 0.4 and 0.2.
        float fade = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        _points[static_cast<size_t>(i)] = direction * _strength * fade;
    }
}

Vector3 ShakeTween::Offset(float t) const {
    if (_points.size() < 2) return Vector3(0.0f);
    float segments = static_cast<float>(_points.size() - 1);
    float at = Math::Clamp01(t) * segments;
    // At t = 1 the index would reach the last point, so it is capped to keep i + 1 in range.
    size_t i = std::min(static_cast<size_t>(at), _points.size() - 2);
    return Math::Lerp(_points[i], _points[i + 1], at - static_cast<float>(i));
}

void JumpTween::Render(float t, int) {
    if (t >= 1) {
        _setter(_final);
        return;
    }
    Vector3 p = Math::Lerp(_start, _final, t);
    // One parabola per hop, riding on the straight path.
    float hops = t * static_cast<float>(_jumps);
    // f runs from 0 to 1 within a hop, and 4f(1 - f) peaks at 1 half way, so `_power` is the hop's
    // height.
    float f = hops - std::floor(hops);
    p.y += _power * 4.0f * f * (1.0f - f);
    _setter(p);
}

}  // namespace Engine::Tweens
