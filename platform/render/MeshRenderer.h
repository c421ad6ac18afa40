#pragma once
#include <map>
#include <string>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace Engine {

// What an object looks like, as data for the renderer backend. Renderers naming the same material
// share the installed MaterialLibrary's one; GetMaterial() gives this renderer its own copy on
// first use, so that writing to it changes this object alone (a tooth darkens without darkening
// its neighbours). Starting floats given in data make a private copy at once, for the same reason.
class Renderer : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // Never null: a name the library lacks (or no library) gives a plain material of that name.
    const MaterialPtr& SharedMaterial();
    // Switches to the shared material of that name (a gate turning red); drops an own copy.
    void SetSharedMaterial(const std::string& name);
    const std::string& MaterialName() const { return _materialName; }
    // This renderer's own instance, copied from the shared material the first time.
    Material& GetMaterial();
    bool HasMaterialInstance() const { return _hasInstance; }

    // Washes the object towards white, 0..1: the blink of a hit. Not stored, not in the material,
    // so it costs no copy of it and survives a change of material.
    float flash = 0.0f;

private:
    MaterialPtr ResolveShared() const;

    MaterialPtr _material;
    bool _hasInstance = false;
    // Data files give the starting float properties by name.
    std::map<std::string, float> _floats;
    std::string _materialName;
};

// A renderer for a static mesh, one of the procedural meshes by name (ProceduralMeshes). With no
// mesh name it gives its material to the SplineMesh on the same object.
class MeshRenderer : public Renderer {
public:
    void Fields(FieldVisitor& v) override;

    std::string mesh;  // name of the procedural mesh to draw
};

}  // namespace Engine
