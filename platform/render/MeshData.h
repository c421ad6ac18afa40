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

    // Pieces of a big mesh, each a run of `indices` with bounds of its own, so that what of it is
    // off screen or turned away can be left out (see SplitIntoParts); empty: drawn whole.
    struct Part {
        uint32_t firstIndex = 0, indexCount = 0;
        Vector3 center{0.0f};
        float radius = 0.0f;
        // Every face's normal is within this cone: seen from where
        // dot(center - eye, coneAxis) >= coneCutoff * |center - eye| + radius, every face is
        // turned away. A cutoff of 1 or more: never all turned away.
        Vector3 coneAxis{0.0f, 1.0f, 0.0f};
        float coneCutoff = 2.0f;
    };
    std::vector<Part> parts;

    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
        blendShapes.clear();
        boneIndices.clear();
        boneWeights.clear();
        parts.clear();
    }
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    bool IsSkinned() const { return !boneIndices.empty(); }
};

// Cuts a static mesh into up to `cells` x `cells` x `cells` parts by where its triangles lie in
// its bounds, reordering its triangles part by part (the picture is the same). Meshes with blend
// shapes or bones move their vertices, so they stay whole, as do meshes under `minTriangles`.
void SplitIntoParts(MeshData& mesh, int cells, size_t minTriangles);

}  // namespace Engine
