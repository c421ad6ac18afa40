#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

namespace Engine {

// A colour, a shading kind and named float properties a shader reads ("_Dirtiness", "_Squeeze").
// Names map to small integer identifiers once, so per-frame writes skip the string hashing.
class Material {
public:
    // Lit: sun and sky light. Unlit: the colour as it is (markings, glow). Transparent: lit and
    // blended by alpha, drawn after everything solid.
    enum class Kind { Lit, Unlit, Transparent };

    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}

    // The same name always gives the same identifier, for the whole run.
    static int PropertyToID(const std::string& name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool HasFloat(int id) const { return _floats.count(id) != 0; }
    // 0 for a property never set.
    float GetFloat(int id) const;
    void SetFloat(int id, float value) { _floats[id] = value; }
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    void SetFloat(const std::string& name, float value) { SetFloat(PropertyToID(name), value); }

    const std::unordered_map<int, float>& Floats() const { return _floats; }

    // Tints the mesh's vertex colours; alpha counts for Transparent only.
    Vector4 color{1.0f};
    Kind kind = Kind::Lit;

private:
    std::string _name;
    std::unordered_map<int, float> _floats;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
