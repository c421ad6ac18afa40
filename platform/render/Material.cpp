/*
 * Numbers property names in one table shared by all materials, and reads a material's floats by
 * those numbers.
 */
#include "platform/render/Material.h"

#include <vector>

namespace Engine {

namespace {
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}
}  // namespace

int Material::PropertyToID(const std::string& name) {
    auto& n = Names();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    // The identifier is the name's index in the list, starting at 0, so entries must never be
    // removed or reordered.
    const int id = static_cast<int>(n.names.size());
    n.names.push_back(name);
    n.ids.emplace(name, id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    auto& n = Names();
    // Registering a new name may move the strings, so do not keep this reference.
    return id >= 0 && static_cast<size_t>(id) < n.names.size() ? n.names[static_cast<size_t>(id)] : none;
}

float Material::GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
}

}  // namespace Engine
