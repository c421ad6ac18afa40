#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace Engine {

// A control point of a spline. Size scales whatever is built along the spline (0 draws nothing).
// The tangents are Bezier handles given as offsets from the position (so they move with it):
// `tangent` leads into the point, `tangent2` out of it. A zero handle is derived from the
// neighbours as for a Catmull-Rom curve; only Bezier splines read them.
struct SplinePoint {
    Vector3 position{0.0f};
    Vector3 tangent{0.0f};
    Vector3 tangent2{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float size = 1.0f;
    Vector4 color{1.0f};

    SplinePoint() = default;
    explicit SplinePoint(const Vector3& p, float s = 1.0f) : position(p), size(s) {}

    bool operator==(const SplinePoint&) const = default;
};

// Data files give a point as [x, y, z] or as {"position", "normal", "size", "color", "tangent", "tangent2"}.
void from_json(const nlohmann::json& j, SplinePoint& p);

void to_json(nlohmann::json& j, const SplinePoint& p);

}  // namespace Engine
