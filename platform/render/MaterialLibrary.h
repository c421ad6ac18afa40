#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Material.h"

namespace Engine {

// The shared materials by name, from one data file (config/materials.json):
//   { "type": "MaterialLibrary",
//     "materials": { "Tooth": { "kind": "Lit", "color": [1, 1, 1, 1], "floats": { "_Dirtiness": 0 } } } }
// Renderers take their shared material from the installed library (Current<MaterialLibrary>);
// without one, or for a name it lacks, they get a plain white lit material of that name, so
// headless runs need no art at all.
class MaterialLibrary {
public:
    MaterialLibrary() = default;

    // Throws DataError naming the file and the place in it.
    static MaterialLibrary LoadFile(const std::string& path);
    // `source` names the origin in messages.
    void Load(const nlohmann::json& document, const std::string& source = "materials");

    // Null for an unknown name.
    const MaterialPtr& Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::unordered_map<std::string, MaterialPtr> _materials;
};

}  // namespace Engine
