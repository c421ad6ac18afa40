#pragma once
#include <map>
#include <string>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace Engine {

// What an object looks like, as data for the renderer backend. Several renderers may share one
// material; Material() gives this renderer its own copy on first use, so that writing to it
// changes this object alone (a tooth darkens without darkening its neighbours).
class Renderer : public Component {
public:
    bool ReceivesFrameCalls() const override { return false; }
    void Fields(FieldVisitor& v) override;

    // Never null: a renderer without a material set gets an empty one.
    const MaterialPtr& SharedMaterial();
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own instance, copied from the shared material the first time.
    Material& GetMaterial();
    bool HasMaterialInstance() const { return _hasInstance; }


private:
    MaterialPtr _material;
    bool _hasInstance = false;
    // Data files give the starting float properties by name.
    std::map<std::string, float> _floats;
    std::string _materialName;
};

// A renderer for a static mesh; the mesh itself comes from the object's procedural builder.
class MeshRenderer : public Renderer {
public:
    std::string TypeName() const override { return "MeshRenderer"; }
    void Fields(FieldVisitor& v) override;

    std::string mesh;  // name of the procedural mesh to draw
};

}  // namespace Engine
