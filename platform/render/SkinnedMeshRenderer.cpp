/*
 * Deforms a mesh on the CPU into a buffer the caller keeps. BakeMesh copies the source, adds the
 * weighted blend shape deltas, then blends each vertex between at most two bones. The bone step
 * combines the matrices stored by CaptureBindPose with the bones' present transforms, so the
 * capture must run while the bones stand at rest. Baking also overwrites the member _skin, so one
 * renderer cannot bake on two threads at once.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Engine {

void SkinnedMeshRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    ENGINE_FIELDS(v, mesh);
    v.Field("blendShapeWeights", _blendShapeWeights);
    ENGINE_FIELDS(v, bones);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _blendShapeWeights.size()
               ? _blendShapeWeights[static_cast<size_t>(index)]
               : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0) return;
    // Setting index 3 on an empty list makes four entries, the first three at 0.
    if (static_cast<size_t>(index) >= _blendShapeWeights.size())
        _blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    _blendShapeWeights[static_cast<size_t>(index)] = weight;
}

void SkinnedMeshRenderer::CaptureBindPose() {
    // Identity stays in place for empty bone references, and for all bones when there is no owner.
    _bindPoses.assign(bones.size(), Matrix4(1.0f));
    if (!HasOwner()) return;
    const Matrix4 toWorld = GetTransform().LocalToWorldMatrix();
    for (size_t i = 0; i < bones.size(); ++i)
        if (Transform* bone = bones[i].Get()) _bindPoses[i] = glm::inverse(bone->LocalToWorldMatrix()) * toWorld;
}

// `out` must be a different object from `source`, because a vector cannot be assigned from its own
// range.
void SkinnedMeshRenderer::BakeMesh(const MeshData& source, MeshData& out) {
    out.positions.assign(source.positions.begin(), source.positions.end());
    out.normals.assign(source.normals.begin(), source.normals.end());
    out.colors.assign(source.colors.begin(), source.colors.end());
    out.uvs.assign(source.uvs.begin(), source.uvs.end());
    out.indices.assign(source.indices.begin(), source.indices.end());
    out.blendShapes.clear();
    out.boneIndices.clear();
    out.boneWeights.clear();
    const bool hasNormals = out.normals.size() == out.positions.size();

    for (size_t k = 0; k < source.blendShapes.size(); ++k) {
        // Weights are percentages and are not clamped: 50 gives 0.5, so a delta of 2 moves the
        // vertex by 1, and 150 overshoots the target.
        const float w = GetBlendShapeWeight(static_cast<int>(k)) * 0.01f;
        if (w == 0.0f) continue;
        const auto& shape = source.blendShapes[k];
        const size_t n = std::min(shape.deltaPositions.size(), out.positions.size());
        for (size_t i = 0; i < n; ++i) out.positions[i] += shape.deltaPositions[i] * w;
        if (hasNormals)
            for (size_t i = 0; i < std::min(shape.deltaNormals.size(), out.normals.size()); ++i)
                out.normals[i] += shape.deltaNormals[i] * w;
    }

    if (source.IsSkinned() && !bones.empty() && HasOwner()) {
        if (_bindPoses.size() != bones.size()) CaptureBindPose();
        const Matrix4 toLocal = GetTransform().WorldToLocalMatrix();
        _skin.resize(bones.size());
        for (size_t b = 0; b < bones.size(); ++b) {
            Transform* bone = bones[b].Get();
            // Read right to left: renderer space at rest to bone space, out to the world by the
            // bone's present pose, back into renderer space. If nothing has moved, this cancels to
            // identity.
            _skin[b] = bone ? toLocal * bone->LocalToWorldMatrix() * _bindPoses[b] : Matrix4(1.0f);
        }
        const size_t n = std::min(source.boneIndices.size(), out.positions.size());
        for (size_t i = 0; i < n; ++i) {
            const glm::ivec2 index = source.boneIndices[i];
            const Vector2 weight = i < source.boneWeights.size() ? source.boneWeights[i] : Vector2(0.0f);
            const Vector4 p(out.positions[i], 1.0f);
            const Vector3 nrm = hasNormals ? out.normals[i] : Vector3(0.0f);
            // Weight not given to bones keeps the vertex where the blend shapes left it: weights
            // 0.5 and 0.3 leave 0.2.
            Vector3 position = Vector3(p) * (1.0f - weight.x - weight.y), normal = nrm * (1.0f - weight.x - weight.y);
            for (int j = 0; j < 2; ++j) {
                const int bone = index[j];
                if (bone < 0 || static_cast<size_t>(bone) >= _skin.size() || weight[j] == 0.0f) continue;
                position += Vector3(_skin[size_t(bone)] * p) * weight[j];
                normal += glm::mat3(_skin[size_t(bone)]) * nrm * weight[j];
            }
            out.positions[i] = position;
            if (hasNormals) out.normals[i] = normal;
        }
    }
    // Deltas and blending change the length of normals; those near zero are left alone, as
    // normalizing would divide by almost nothing.
    if (hasNormals)
        for (auto& n : out.normals)
            if (glm::length2(n) > 1e-12f) n = glm::normalize(n);
}

}  // namespace Engine
