#pragma once

namespace Engine::Tweens {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default for tweens
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    OutBounce,
    // Rises like an ease-out, then flashes back toward the start and returns a number of times,
    // each flash shallower than the last. Parameters: overshoot = number of flashes (rounded,
    // >= 0; default 2), period = how fast the flashes fade (exponent of (1 - t); default 1).
    OutFlash,
    OutElastic,
};

enum class LoopType { Restart, Yoyo, Incremental };

// Per-ease default parameters, used when SetEase is given only the ease.
float DefaultOvershoot(Ease ease);
float DefaultPeriod(Ease ease);

// Maps linear progress t in [0, 1] to eased progress (may leave [0, 1] for Back and Elastic).
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
inline float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultOvershoot(ease), DefaultPeriod(ease)); }

}  // namespace Engine::Tweens
