#include "platform/render/MeshBuilder.h"

namespace Engine::MeshShapes {

// Area-weighted vertex normals from the faces.
void SmoothNormals(MeshData& m) {
    m.normals.assign(m.positions.size(), Vector3(0.0f));
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        m.normals[a] += n;
        m.normals[b] += n;
        m.normals[c] += n;
    }
    for (auto& n : m.normals) n = glm::length2(n) > 1e-20f ? glm::normalize(n) : Vector3(0, 1, 0);
}

// Normals of the same triangles laid over other positions (a blend shape's target).
std::vector<Vector3> NormalsFor(const MeshData& m, const std::vector<Vector3>& positions) {
    MeshData copy;
    copy.positions = positions;
    copy.indices = m.indices;
    SmoothNormals(copy);
    return copy.normals;
}

void Finish(MeshData& m) {
    SmoothNormals(m);
    m.uvs.clear();
}

}  // namespace Engine::MeshShapes
