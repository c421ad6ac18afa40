/*
 * Reads and writes colors as JSON arrays; reading accepts three or four numbers, while writing
 * puts out four.
 */
#include "platform/ui/Color.h"

#include <nlohmann/json.hpp>

namespace Engine::UI {

void from_json(const nlohmann::json& j, Color& c) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw nlohmann::json::type_error::create(302, "expected [r, g, b] or [r, g, b, a]", &j);
    // A missing alpha means opaque.
    c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() == 4 ? j.at(3).get<float>() : 1.0f};
}

void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }

}  // namespace Engine::UI
