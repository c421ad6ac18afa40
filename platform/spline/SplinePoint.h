#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/Fields.h"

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
inline void from_json(const nlohmann::json& j, SplinePoint& p) {
    p = SplinePoint();
    if (j.is_array()) {
        p.position = j.get<Vector3>();
        return;
    }
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected a point: [x, y, z] or {\"position\": [x, y, z], ...}", &j);
    for (auto& [key, value] : j.items()) {
        if (key == "position")
            p.position = value.get<Vector3>();
        else if (key == "normal")
            p.normal = value.get<Vector3>();
        else if (key == "size")
            p.size = value.get<float>();
        else if (key == "color")
            p.color = value.get<Vector4>();
        else if (key == "tangent")
            p.tangent = value.get<Vector3>();
        else if (key == "tangent2")
            p.tangent2 = value.get<Vector3>();
        else
            throw nlohmann::json::type_error::create(
                302, "unknown point key \"" + key + "\" (expected position, normal, size, color, tangent, tangent2)",
                &j);
    }
}

inline void to_json(nlohmann::json& j, const SplinePoint& p) {
    j = nlohmann::json{{"position", p.position}, {"normal", p.normal}, {"size", p.size}, {"color", p.color}};
    if (p.tangent != Vector3(0.0f)) j["tangent"] = p.tangent;
    if (p.tangent2 != Vector3(0.0f)) j["tangent2"] = p.tangent2;
}

}  // namespace Engine
