/*
 * Turns linear tween progress into eased progress with formulas that keep no state. Evaluate pins
 * both ends, then picks the curve of the given ease. Overshoot and period matter just to OutBack,
 * OutFlash and OutElastic, and the Default functions fill them in when a caller names the ease
 * alone.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Engine::Tweens {

namespace {

constexpr float Pi = 3.14159265358979323846f;

// Four parabolas of equal steepness that meet at 1: at t = 1 / d the first gives n / (d * d) = 1,
// and the second, 0.5 / d from its centre, gives 0.25 + 0.75 = 1.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float DefaultOvershoot(Ease ease) {
    switch (ease) {
    case Ease::OutFlash: return 2.0f;
    case Ease::OutElastic: return 1.0f;
    default: return 1.70158f;
    }
}

float DefaultPeriod(Ease ease) {
    switch (ease) {
    case Ease::OutFlash: return 1.0f;
    default: return 0.3f;
    }
}

float Evaluate(Ease ease, float t, float overshoot, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 1 - t;
        return 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * Pi));
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + u * u * ((overshoot + 1) * u + overshoot);
    }
    case Ease::OutBounce: return BounceOut(t);
    case Ease::OutFlash: {
        // |cos| reaches 0 (the end value) at t = (k + 0.5) / (n + 0.5) and 1 (back at the start,
        // scaled by the fade) at t = k / (n + 0.5): n flashes, ending exactly at 1.
        float flashes = std::max(0.0f, std::round(overshoot));
        // With overshoot 2 and period 1, t = 0.4 is the bottom of a flash: |cos(pi)| * 0.6 leaves
        // 0.4.
        float fade = std::pow(1 - t, std::max(0.0f, period));
        return 1 - std::fabs(std::cos(Pi * (flashes + 0.5f) * t)) * fade;
    }
    case Ease::OutElastic: {
        float a = std::max(1.0f, overshoot);
        float p = period > 0 ? period : 0.3f;
        // This phase shift starts the curve at 0, as a * sin(-asin(1 / a)) is -1. asin needs 1 / a
        // to be at most 1, hence the floor on a.
        float s = p / (2 * Pi) * std::asin(1 / a);
        return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * Pi) / p) + 1;
    }
    }
    return t;
}

}  // namespace Engine::Tweens
