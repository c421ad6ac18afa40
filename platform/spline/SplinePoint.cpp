/*
 * Converts spline points to and from JSON so that whatever the writer leaves out, the reader
 * restores from the defaults of SplinePoint.
 */
#include "platform/spline/SplinePoint.h"

#include <nlohmann/json.hpp>

#include "platform/scene/Fields.h"

namespace Engine {

void from_json(const nlohmann::json& j, SplinePoint& p) {
    // Start from the defaults, since p may hold an earlier point and absent keys are not touched
    // below: {"size": 2} gives size 2 at the origin with normal (0, 1, 0).
    p = SplinePoint();
    if (j.is_array()) {
        p.position = j.get<Vector3>();
        return;
    }
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected a point: [x, y, z] or {\"position\": [x, y, z], ...}",
                                                 &j);
    // An unknown key throws, so a misspelt one cannot silently leave its default in place.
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

void to_json(nlohmann::json& j, const SplinePoint& p) {
    j = nlohmann::json{{"position", p.position}, {"normal", p.normal}, {"size", p.size}, {"color", p.color}};
    // A zero handle is omitted, as reading the point back yields zero anyway.
    if (p.tangent != Vector3(0.0f)) j["tangent"] = p.tangent;
    if (p.tangent2 != Vector3(0.0f)) j["tangent2"] = p.tangent2;
}

}  // namespace Engine
