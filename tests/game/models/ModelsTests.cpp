#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/models/GameModels.h"
#include "platform/render/ProceduralMeshes.h"

using namespace Engine;

namespace {

// The engine's shapes and the game's models, as the game draws them.
class GameModels : public ::testing::Test {
protected:
    void SetUp() override { Varnik::InstallModels(); }
};

// Every mesh the game can name must be drawable as it comes: no index out of range, unit normals,
// triangles wound to face their normals, per-vertex lists as long as the positions.
TEST_F(GameModels, EveryMeshIsWellFormed) {
    ASSERT_FALSE(ProceduralMeshes::Names().empty());
    for (const std::string& name : ProceduralMeshes::Names()) {
        SCOPED_TRACE(name);
        const MeshData* m = ProceduralMeshes::Find(name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(ProceduralMeshes::Find(name), m);  // built once
        const size_t n = m->VertexCount();
        ASSERT_GT(m->TriangleCount(), 0u);
        EXPECT_EQ(m->indices.size() % 3, 0u);
        EXPECT_EQ(m->normals.size(), n);
        EXPECT_EQ(m->colors.size(), n);
        EXPECT_TRUE(m->uvs.empty() || m->uvs.size() == n);
        for (uint32_t i : m->indices) ASSERT_LT(i, n);
        for (const Vector3& normal : m->normals) ASSERT_NEAR(glm::length(normal), 1.0f, 1e-3f);
        for (const Vector4& c : m->colors)
            for (int k = 0; k < 4; ++k) ASSERT_TRUE(c[k] >= 0.0f && c[k] <= 1.0f);

        int wrongWay = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const uint32_t a = m->indices[t], b = m->indices[t + 1], c = m->indices[t + 2];
            const Vector3 face = glm::cross(m->positions[b] - m->positions[a], m->positions[c] - m->positions[a]);
            if (glm::dot(face, m->normals[a] + m->normals[b] + m->normals[c]) <= 0.0f) ++wrongWay;
        }
        EXPECT_EQ(wrongWay, 0);

        for (const auto& shape : m->blendShapes) {
            EXPECT_EQ(shape.deltaPositions.size(), n) << shape.name;
            EXPECT_EQ(shape.deltaNormals.size(), n) << shape.name;
        }
        if (m->IsSkinned()) {
            ASSERT_EQ(m->boneIndices.size(), n);
            ASSERT_EQ(m->boneWeights.size(), n);
            for (size_t i = 0; i < n; ++i) {
                const Vector2 w = m->boneWeights[i];
                ASSERT_TRUE(w.x >= 0.0f && w.y >= 0.0f && w.x + w.y <= 1.0f + 1e-5f);
                ASSERT_LT(m->boneIndices[i].y, 4);
            }
        }
    }
    EXPECT_EQ(ProceduralMeshes::Find("no such mesh"), nullptr);
}

// A lighter level stands in for the mesh when it is small on screen: fewer triangles, about the
// same bounds but for the underside, the same blend shapes (a grubby tooth stays grubby far off), and as well formed.
TEST_F(GameModels, LighterLevelsKeepTheShapeWithFewerTriangles) {
    auto bounds = [](const MeshData& m) {
        Vector3 lo(1e9f), hi(-1e9f);
        for (auto& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        return std::make_pair(lo, hi);
    };
    int withLevels = 0;
    for (const std::string& name : ProceduralMeshes::Names()) {
        SCOPED_TRACE(name);
        const MeshData* previous = ProceduralMeshes::Find(name, 0);
        EXPECT_EQ(previous, ProceduralMeshes::Find(name));
        for (int level = 1; level < ProceduralMeshes::MaxLevelsOfDetail; ++level) {
            const MeshData* m = ProceduralMeshes::Find(name, level);
            if (!m) {
                EXPECT_EQ(ProceduralMeshes::MinPixels(name, level - 1), 0.0f);
                break;
            }
            ++withLevels;
            SCOPED_TRACE(level);
            EXPECT_GT(ProceduralMeshes::MinPixels(name, level - 1), ProceduralMeshes::MinPixels(name, level));
            EXPECT_LT(m->TriangleCount(), previous->TriangleCount() * 3 / 4);
            EXPECT_EQ(m->blendShapes.size(), previous->blendShapes.size());
            for (const auto& shape : m->blendShapes) EXPECT_EQ(shape.deltaPositions.size(), m->VertexCount());
            for (uint32_t i : m->indices) ASSERT_LT(i, m->VertexCount());
            EXPECT_EQ(m->normals.size(), m->VertexCount());
            const auto [lo, hi] = bounds(*m);
            const auto [fullLo, fullHi] = bounds(*ProceduralMeshes::Find(name));
            // The underside may go (what stands on something is never seen from below).
            EXPECT_LT(glm::length(Vector2(lo.x, lo.z) - Vector2(fullLo.x, fullLo.z)) + glm::length(hi - fullHi),
                      0.1f * glm::length(fullHi - fullLo));
            previous = m;
        }
    }
    EXPECT_GE(withLevels, 4);
    EXPECT_EQ(ProceduralMeshes::Find("tooth", ProceduralMeshes::MaxLevelsOfDetail), nullptr);
    EXPECT_EQ(ProceduralMeshes::Find("no such mesh", 1), nullptr);
}

// What the game animates: the tube fills between plump and flat and bends at four joints; a
// tooth gets grubby through its first shape.
TEST_F(GameModels, AnimatedMeshesCarryTheShapesTheGameDrives) {
    const MeshData* tube = ProceduralMeshes::Find("tube");
    ASSERT_EQ(tube->blendShapes.size(), 2u);
    ASSERT_TRUE(tube->IsSkinned());
    int maxBone = -1;
    for (auto& b : tube->boneIndices) maxBone = std::max(maxBone, b.y);
    EXPECT_EQ(maxBone, 3);
    // The cap never bends; the crimp follows the last joint in full.
    for (size_t i = 0; i < tube->VertexCount(); ++i) {
        if (tube->positions[i].y < 0.3f) {
            ASSERT_EQ(tube->boneWeights[i].y, 0.0f);
        }
        if (tube->positions[i].y > 1.9f) {
            ASSERT_EQ(tube->boneIndices[i].y, 3);
        }
    }
    const MeshData* tooth = ProceduralMeshes::Find("tooth");
    ASSERT_EQ(tooth->blendShapes.size(), 1u);
}

// The game adds its models to the engine's shapes: adding one again (a second session) changes
// nothing, another builder under a taken name or an entry without a builder fails.
TEST_F(GameModels, AddingAModelTwiceIsHarmlessAndANameIsNeverTakenTwice) {
    const size_t count = ProceduralMeshes::Names().size();
    const MeshData* tooth = ProceduralMeshes::Find("tooth");
    Varnik::InstallModels();
    EXPECT_EQ(ProceduralMeshes::Names().size(), count);
    EXPECT_EQ(ProceduralMeshes::Find("tooth"), tooth);
    const auto& names = ProceduralMeshes::Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name listed twice";
    auto other = [](int) { return MeshData{}; };
    EXPECT_THROW(ProceduralMeshes::Add("cube", {other}), std::exception);
    EXPECT_THROW(ProceduralMeshes::Add("tooth", {other, 2, {5.0f}}), std::exception);
    EXPECT_THROW(ProceduralMeshes::Add("nothing", {}), std::exception);
    EXPECT_THROW(ProceduralMeshes::Add("too_many_levels", {other, ProceduralMeshes::MaxLevelsOfDetail + 1}),
                 std::exception);
    EXPECT_EQ(ProceduralMeshes::Names().size(), count);
}

}  // namespace
