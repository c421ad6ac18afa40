#include "platform/render/MeshRenderer.h"

namespace Engine {

void Renderer::Fields(FieldVisitor& v) {
    v.Field("material", _materialName);
    v.Field("floats", _floats);
}

const MaterialPtr& Renderer::SharedMaterial() {
    if (!_material) {
        _material = std::make_shared<Material>(_materialName);
        for (auto& [name, value] : _floats) _material->SetFloat(name, value);
    }
    return _material;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    _material = std::move(material);
    _hasInstance = false;
}

Material& Renderer::GetMaterial() {
    if (!_hasInstance) {
        _material = std::make_shared<Material>(*SharedMaterial());
        _hasInstance = true;
    }
    return *_material;
}

void MeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("mesh", mesh);
}

}  // namespace Engine
