#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

// Plain triangle mesh, filled by procedural builders and uploaded by the renderer.
// Every per-vertex list is either empty or as long as `positions`. Triangles wind so that
// cross(b - a, c - a) points along the face normal (clockwise seen from the front, left-handed).
struct MeshData {
    // A target shape as offsets from the base: weight 100 adds them in full.
    struct BlendShape {
        std::string name;
        std::vector<Vector3> deltaPositions;
        std::vector<Vector3> deltaNormals;
    };

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Vector4> colors;  // RGBA, 0..1
    std::vector<uint32_t> indices;
    std::vector<BlendShape> blendShapes;
    // Skinning: up to two bones per vertex (index into the renderer's bone list, -1 for none)
    // and their weights; what the weights leave to 1 stays with the renderer's own transform.
    std::vector<glm::ivec2> boneIndices;
    std::vector<Vector2> boneWeights;

    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        blendShapes.clear();
        boneIndices.clear();
        boneWeights.clear();
    }
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    bool IsSkinned() const { return !boneIndices.empty(); }
};

}  // namespace Engine
