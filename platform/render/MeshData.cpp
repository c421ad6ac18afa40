/*
 * Groups a mesh's triangles by grid cell and describes each group for culling. Triangles are
 * sorted by the cell of their centroid, so each occupied cell becomes one unbroken run of indices,
 * and each run then gets a bounding sphere and a cone around its face normals. Vertices stay where
 * they are, and empty cells make no part.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SplitIntoParts(MeshData& mesh, int cells, size_t minTriangles) {
    mesh.parts.clear();
    const size_t triangles = mesh.TriangleCount();
    if (triangles < minTriangles || cells < 1 || !mesh.blendShapes.empty() || mesh.IsSkinned()) return;
    Vector3 lo(1e30f), hi(-1e30f);
    for (const Vector3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // A flat mesh has no size along one axis; the floor keeps the division below finite.
    const Vector3 size = glm::max(hi - lo, Vector3(1e-6f));

    // Each triangle's cell, by its centroid; triangles then sorted by cell, keeping their order.
    std::vector<std::pair<int, uint32_t>> byCell(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* i = &mesh.indices[t * 3];
        const Vector3 c = (mesh.positions[i[0]] + mesh.positions[i[1]] + mesh.positions[i[2]]) / 3.0f;
        // A centroid on the far bound gives `cells` itself, one too many, hence the clamp. With 4
        // cells over 0..8, x = 5 falls in cell 2.
        const glm::ivec3 cell =
            glm::clamp(glm::ivec3((c - lo) / size * float(cells)), glm::ivec3(0), glm::ivec3(cells - 1));
        // One number per cell: with 4 cells a side, (1, 2, 3) becomes (1 * 4 + 2) * 4 + 3 = 27.
        byCell[t] = {(cell.x * cells + cell.y) * cells + cell.z, uint32_t(t)};
    }
    std::stable_sort(byCell.begin(), byCell.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (const auto& [cell, t] : byCell) indices.insert(indices.end(), &mesh.indices[t * 3], &mesh.indices[t * 3 + 3]);
    mesh.indices = std::move(indices);

    for (size_t from = 0; from < triangles;) {
        size_t to = from;
        while (to < triangles && byCell[to].first == byCell[from].first) ++to;
        MeshData::Part part;
        part.firstIndex = uint32_t(from * 3);
        part.indexCount = uint32_t((to - from) * 3);
        Vector3 plo(1e30f), phi(-1e30f), normalSum(0.0f);
        for (uint32_t k = part.firstIndex; k < part.firstIndex + part.indexCount; k += 3) {
            const Vector3 a = mesh.positions[mesh.indices[k]], b = mesh.positions[mesh.indices[k + 1]],
                          c = mesh.positions[mesh.indices[k + 2]];
            plo = glm::min(plo, glm::min(a, glm::min(b, c)));
            phi = glm::max(phi, glm::max(a, glm::max(b, c)));
            // Left unnormalized, so larger faces pull the axis harder.
            normalSum += glm::cross(b - a, c - a);
        }
        part.center = (plo + phi) * 0.5f;
        part.radius = glm::length(phi - plo) * 0.5f;
        // Normals that cancel out, as on a closed shape, give no axis; the part then keeps its
        // default cutoff and is never culled by facing.
        if (glm::length(normalSum) > 1e-9f) {
            part.coneAxis = glm::normalize(normalSum);
            float least = 1.0f;
            for (uint32_t k = part.firstIndex; k < part.firstIndex + part.indexCount; k += 3) {
                const Vector3 a = mesh.positions[mesh.indices[k]], b = mesh.positions[mesh.indices[k + 1]],
                              c = mesh.positions[mesh.indices[k + 2]];
                const Vector3 n = glm::cross(b - a, c - a);
                if (glm::length(n) > 1e-12f) least = std::min(least, glm::dot(glm::normalize(n), part.coneAxis));
            }
            // A cone wider than a half space is never turned away as a whole.
            part.coneCutoff = least > 0.0f ? std::sqrt(1.0f - least * least) : 2.0f;
        }
        mesh.parts.push_back(part);
        from = to;
    }
    // One part covering everything gains nothing over drawing the mesh whole.
    if (mesh.parts.size() == 1) mesh.parts.clear();
}

}  // namespace Engine
