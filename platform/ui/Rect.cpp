/*
 * Reads and writes a rectangle as a four-element JSON array; any other shape throws before the
 * target is changed.
 */
#include "platform/ui/Rect.h"

#include <nlohmann/json.hpp>

namespace Engine::UI {

void from_json(const nlohmann::json& j, Rect& r) {
    if (!j.is_array() || j.size() != 4)
        throw nlohmann::json::type_error::create(302, "expected [x, y, width, height]", &j);
    r = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}

void to_json(nlohmann::json& j, const Rect& r) { j = {r.x, r.y, r.width, r.height}; }

}  // namespace Engine::UI
