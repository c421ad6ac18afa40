#include "platform/render/SkinnedMeshRenderer.h"

namespace Engine {

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v.Field("mesh", mesh);
    v.Field("blendShapeWeights", _blendShapeWeights);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _blendShapeWeights.size()
               ? _blendShapeWeights[static_cast<size_t>(index)]
               : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= _blendShapeWeights.size()) _blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    _blendShapeWeights[static_cast<size_t>(index)] = weight;
}

}  // namespace Engine
