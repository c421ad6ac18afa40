/*
 * Numbers property names in one table shared by all materials.
 */
#include "platform/render/Material.h"

namespace Engine {

int Material::PropertyToID(const std::string& name) {
    static std::unordered_map<std::string, int> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Names are never removed, so the size is the next free number.
    const int id = static_cast<int>(ids.size());
    ids.emplace(name, id);
    return id;
}

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

}  // namespace Engine
