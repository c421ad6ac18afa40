/*
 * Turns a material name into a cached material, shared with the library where it can be and
 * private once starting floats or GetMaterial() call for a copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/Fields.h"

#include "platform/core/Current.h"
#include "platform/render/MaterialLibrary.h"

namespace Engine {

void Renderer::Fields(FieldVisitor& v) {
    v.Field("material", _materialName);
    v.Field("floats", _floats);
}

MaterialPtr Renderer::ResolveShared() const {
    MaterialPtr shared;
    if (auto* library = Current<MaterialLibrary>::Get()) shared = library->Find(_materialName);
    if (shared && _floats.empty()) return shared;
    auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>(_materialName);
    for (auto& [name, value] : _floats) own->SetFloat(name, value);
    return own;
}

const MaterialPtr& Renderer::SharedMaterial() {
    if (!_material) _material = ResolveShared();
    return _material;
}

void Renderer::SetSharedMaterial(const std::string& name) {
    _materialName = name;
    _material = ResolveShared();
    // This flag tracks only the copy GetMaterial() makes. A material made private by _floats
    // leaves it false, so GetMaterial() copies that one once more.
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
    ENGINE_FIELDS(v, mesh);
}

}  // namespace Engine
