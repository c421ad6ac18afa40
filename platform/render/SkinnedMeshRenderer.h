#pragma once
#include <string>
#include <vector>

#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Engine {

// A mesh with blend shapes: weight 0 draws the base shape, 100 the full target shape. A mesh with
// bone weights also follows `bones` (object paths in data, in the order the mesh numbers them):
// where the bones stand when the renderer wakes is the rest pose, and turning a bone later bends
// the vertices it holds.
class SkinnedMeshRenderer : public Renderer {
public:
    void Fields(FieldVisitor& v) override;
    void Awake() override { CaptureBindPose(); }

    // 0 for a shape never set.
    float GetBlendShapeWeight(int index) const;
    // Grows the weight list as needed; a negative index is ignored.
    void SetBlendShapeWeight(int index, float weight);
    size_t BlendShapeCount() const { return _blendShapeWeights.size(); }

    // Takes the bones' current poses as the rest pose.
    void CaptureBindPose();
    bool HasBones() const { return !bones.empty(); }
    // `source` as it stands now, in this renderer's local space: blend shapes by their weights,
    // then the bones. Reuses `out`'s storage, so a renderer can call it every frame.
    void BakeMesh(const MeshData& source, MeshData& out);

    std::string mesh;
    std::vector<Ref<Transform>> bones;

private:
    std::vector<float> _blendShapeWeights;
    // Renderer space to each bone's space at rest.
    std::vector<Matrix4> _bindPoses;
    std::vector<Matrix4> _skin;  // per frame, kept to avoid reallocating
};

}  // namespace Engine
