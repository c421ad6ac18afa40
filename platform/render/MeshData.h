#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

// Plain triangle mesh, filled by procedural builders and uploaded by the renderer.
// Every per-vertex list is either empty or as long as `positions`. Triangles wind so that
// cross(b - a, c - a) points along the face normal (clockwise seen from the front, left-handed).
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Vector4> colors;  // RGBA, 0..1
    std::vector<uint32_t> indices;

    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
    }
    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
};

}  // namespace Engine
