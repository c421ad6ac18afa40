#pragma once
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace Engine {

// A mesh with blend shapes: weight 0 draws the base shape, 100 the full target shape.
class SkinnedMeshRenderer : public Renderer {
public:
    std::string TypeName() const override { return "SkinnedMeshRenderer"; }
    void Fields(FieldVisitor& v) override;

    // 0 for a shape never set.
    float GetBlendShapeWeight(int index) const;
    // Grows the weight list as needed; a negative index is ignored.
    void SetBlendShapeWeight(int index, float weight);
    size_t BlendShapeCount() const { return _blendShapeWeights.size(); }

    std::string mesh;

private:
    std::vector<float> _blendShapeWeights;
};

}  // namespace Engine
