#pragma once
#include "platform/core/Math.h"

namespace Engine {

// The curve at one percent: a frame facing along the spline with the points' up, plus the
// interpolated point attributes.
struct SplineSample {
    Vector3 position{0.0f};
    Quaternion rotation = Math::Identity();
    Vector3 forward = Math::Forward();
    Vector3 up = Math::Up();
    Vector3 right = Math::Right();
    float size = 1.0f;
    Vector4 color{1.0f};
    double percent = 0.0;
};

}  // namespace Engine
