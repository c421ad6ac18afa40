#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace Engine::Tweens {

enum class RotateMode {
    Fast,           // each angle takes the short way (never more than 180 degrees)
    FastBeyond360,  // the full difference: 0 -> 720 turns twice
};

enum class ShakeRandomnessMode {
    Full,      // every swing picks a new direction within the randomness
    Harmonic,  // swings stay close to one axis, for a calmer shake
};

// Animates a float or vector from its value at start to an end value through a getter and setter.
template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration, Ease::OutQuad), _setter(std::move(setter)), _getter(std::move(getter)), _end(endValue) {}

    // Starts from this value instead of reading the getter.
    void SetFrom(T from) {
        _start = from;
        _fixedStart = true;
    }
    using Tween::SetTarget;

protected:
    void Startup() override {
        if (!_fixedStart) _start = _getter();
        _change = IsRelative() ? _end : _end - _start;
        _final = _start + _change;
    }
    void Render(float t, int loopIndex) override {
        bool incremental = GetLoopType() == LoopType::Incremental;
        if (t == 1 && !incremental) {
            _setter(_final);  // land exactly on the end value
            return;
        }
        float k = incremental ? t + static_cast<float>(loopIndex) : t;
        _setter(_start + _change * k);
    }

private:
    // Render's data first, next to the base's: one frame's walk touches fewer cache lines.
    Setter _setter;
    T _start{};
    T _change{};
    T _final{};
    Getter _getter;
    T _end;
    bool _fixedStart = false;
};

// Turns toward a rotation along the shortest arc.
class QuaternionTween final : public Tween {
public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(const Quaternion&)>;

    QuaternionTween(Getter getter, Setter setter, Quaternion endValue, float duration)
        : Tween(duration, Ease::OutQuad), _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}
    using Tween::SetTarget;

protected:
    void Startup() override {
        _start = _getter();
        _final = IsRelative() ? _start * _end : _end;
    }
    void Render(float t, int) override { _setter(t == 1 ? _final : glm::slerp(_start, _final, t)); }

private:
    Getter _getter;
    Setter _setter;
    Quaternion _end, _start = Math::Identity(), _final = Math::Identity();
};

// Turns through Euler angles (degrees); FastBeyond360 keeps whole extra turns.
class EulerTween final : public Tween {
public:
    using Getter = std::function<Quaternion()>;
    using Setter = std::function<void(const Quaternion&)>;

    EulerTween(Getter getter, Setter setter, Vector3 endDegrees, float duration, RotateMode mode)
        : Tween(duration, Ease::OutQuad),
          _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(endDegrees),
          _mode(mode) {}
    using Tween::SetTarget;

protected:
    void Startup() override;
    void Render(float t, int loopIndex) override;

private:
    Getter _getter;
    Setter _setter;
    Vector3 _end, _start{0.0f}, _change{0.0f};
    RotateMode _mode;
};

// A vector (position, scale or Euler angles) that leaves its start by an offset curve and
// comes back to it: punches and shakes. The curve is 0 at both ends.
class OffsetTween : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    OffsetTween(Getter getter, Setter setter, float duration)
        : Tween(duration, Ease::OutQuad), _getter(std::move(getter)), _setter(std::move(setter)) {}
    using Tween::SetTarget;

protected:
    void Startup() override { _start = _getter(); }
    void Render(float t, int) override { _setter(t >= 1 || t <= 0 ? _start : _start + Offset(t)); }
    virtual Vector3 Offset(float t) const = 0;

private:
    Getter _getter;
    Setter _setter;
    Vector3 _start{0.0f};
};

// Swings along `punch` and back, fading out; elasticity 0 never swings past the start.
class PunchTween final : public OffsetTween {
public:
    PunchTween(Getter getter, Setter setter, Vector3 punch, float duration, int vibrato, float elasticity);

protected:
    Vector3 Offset(float t) const override;

private:
    Vector3 _punch;
    float _halfSwings;
    float _elasticity;
};

// Random swings of up to `strength` on each axis, through points picked when it starts.
class ShakeTween final : public OffsetTween {
public:
    ShakeTween(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato, float randomness,
               bool fadeOut, ShakeRandomnessMode mode);

protected:
    void Startup() override;
    Vector3 Offset(float t) const override;

private:
    Vector3 _strength;
    int _vibrato;
    float _randomness;
    bool _fadeOut;
    ShakeRandomnessMode _mode;
    std::vector<Vector3> _points;  // offsets, first and last zero
};

// Moves to a point in `numJumps` hops of height `jumpPower` on top of the straight path.
class JumpTween final : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;

    JumpTween(Getter getter, Setter setter, Vector3 endValue, float jumpPower, int numJumps, float duration)
        : Tween(duration, Ease::OutQuad),
          _getter(std::move(getter)),
          _setter(std::move(setter)),
          _end(endValue),
          _power(jumpPower),
          _jumps(numJumps < 1 ? 1 : numJumps) {}
    using Tween::SetTarget;

protected:
    void Startup() override {
        _start = _getter();
        _final = IsRelative() ? _start + _end : _end;
    }
    void Render(float t, int loopIndex) override;

private:
    Getter _getter;
    Setter _setter;
    Vector3 _end, _start{0.0f}, _final{0.0f};
    float _power;
    int _jumps;
};

}  // namespace Engine::Tweens
