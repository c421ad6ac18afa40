/*
 * Reads materials from JSON and hands them out by name as shared pointers. A load checks and
 * builds every entry in a local map first, and moves them into the library once all have been
 * read. Loading again replaces materials of the same name and keeps the rest, while pointers
 * copied earlier still hold the old material.
 */
#include "platform/render/MaterialLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/scene/Fields.h"
#include "platform/scene/JsonFields.h"

namespace Engine {

namespace {

using json = nlohmann::json;

Material::Kind KindFromJson(const json& j) {
    const std::string name = j.is_string() ? j.get<std::string>() : std::string();
    if (name == "Lit") return Material::Kind::Lit;
    if (name == "Unlit") return Material::Kind::Unlit;
    if (name == "Transparent") return Material::Kind::Transparent;
    // Thrown as the JSON library's own exception type, so that the handler in Load can add the
    // place to it.
    throw json::type_error::create(302, "expected \"Lit\", \"Unlit\" or \"Transparent\"", &j);
}

}  // namespace

MaterialLibrary MaterialLibrary::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    MaterialLibrary library;
    library.Load(ParseJsonText(text.str(), path), path);
    return library;
}

void MaterialLibrary::Load(const json& document, const std::string& source) {
    if (!document.is_object() || !document.contains("materials") || !document["materials"].is_object())
        throw DataError(source + ": expected an object with a \"materials\" object");
    std::unordered_map<std::string, MaterialPtr> loaded;
    for (auto& [name, entry] : document["materials"].items()) {
        // The place starts at the entry and is narrowed to each key before its value is read, so a
        // bad color in "Tooth" is reported at materials, Tooth, color.
        DataSite place = DataSite{source, ""} / "materials" / name;
        auto material = std::make_shared<Material>(name);
        try {
            if (!entry.is_object()) throw json::type_error::create(302, "expected an object", &entry);
            for (auto& [key, value] : entry.items()) {
                place = DataSite{source, ""} / "materials" / name / key;
                if (key == "kind")
                    material->kind = KindFromJson(value);
                else if (key == "color")
                    material->color = value.get<Vector4>();
                else if (key == "floats")
                    for (auto& [property, number] : value.items()) material->SetFloat(property, number.get<float>());
                else
                    throw json::type_error::create(302, "unknown key (expected kind, color, floats)", &value);
            }
        } catch (const json::exception& e) {
            place.Fail(JsonErrorText(e));
        }
        loaded[name] = std::move(material);
    }
    // All or nothing: a bad entry adds none.
    for (auto& [name, material] : loaded) _materials[name] = std::move(material);
}

const MaterialPtr& MaterialLibrary::Find(const std::string& name) const {
    // Find returns a reference, so a missing name needs a null pointer that outlives the call.
    static const MaterialPtr none;
    auto it = _materials.find(name);
    return it == _materials.end() ? none : it->second;
}

std::vector<std::string> MaterialLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [name, material] : _materials) names.push_back(name);
    // The hash map's order is unspecified; sorting gives the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Engine
