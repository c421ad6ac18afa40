#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

namespace Engine {

// What one frame draws, as plain data: the meshes it needs, one instance per drawn object in
// draw order, and the batches that cut the instances into draws. RenderWorld fills it from the
// scene; a backend only uploads and draws it, without looking at the scene.

// Solid lit, solid unlit (the colour as it is), then see-through (lit, blended by alpha, drawn
// after everything solid, far to near).
enum class RenderPass : uint8_t { Lit, Unlit, Transparent };

// A mesh the list refers to. `key` names the same mesh from frame to frame (a backend keeps its
// buffers by it); the data changed when `version` changed. Dynamic meshes (spline meshes, baked
// skins) change often, static ones (the procedural meshes) never.
struct RenderMesh {
    const MeshData* data = nullptr;
    uint64_t key = 0;
    uint64_t version = 0;
    bool dynamic = false;
    // Local bounds: the box's centre and the radius of the sphere round it (blend shape targets
    // included).
    Vector3 center{0.0f};
    float radius = 0.0f;
};

// One drawn object, laid out as a vertex stream of instance attributes reads it.
struct RenderInstance {
    Matrix4 model{1.0f};
    Vector4 color{1.0f};
    Vector4 params{0.0f};    // x: dirtiness 0..1, y and z: weights 0..1 of blend shapes 0 and 1, w: flash 0..1
    Vector4 normal[3] = {};  // columns of the model's inverse transpose (w unused)
};

// `count` instances from `first`, all of one mesh (an index into RenderList::meshes), part and
// pass: one instanced draw.
struct RenderBatch {
    uint32_t mesh = 0;
    RenderPass pass = RenderPass::Lit;
    uint32_t first = 0, count = 0;
    // One part of the mesh (MeshData::parts): its run of indices; a count of 0 draws them all.
    uint32_t firstIndex = 0, indexCount = 0;
    long Triangles(const MeshData& data) const { return long(indexCount ? indexCount / 3 : data.TriangleCount()); }
};

// A camera-facing puff: centre and size, colour with its alpha.
struct ParticleInstance {
    Vector4 positionSize{0.0f};
    Vector4 color{1.0f};
};

// The light of the scene: the sun (the direction its light travels, its colour), the ambient from
// above and below, and the distances over which far things fade into the background.
struct RenderEnvironment {
    Vector3 lightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));
    Vector3 lightColor{0.62f, 0.6f, 0.56f};
    Vector3 skyAmbient{0.44f, 0.46f, 0.52f};
    Vector3 groundAmbient{0.3f, 0.26f, 0.27f};
    float fogStart = 70.0f, fogEnd = 180.0f;
    // A painted sky behind everything, `skyBottom` below and rising to `skyTop` at the top of the
    // screen (the renderer picks the height of the rise); far things fade
    // into `fogColor`. Without it the camera's background colour fills the screen and the fog.
    bool sky = false;
    Vector3 skyTop{0.53f, 0.80f, 0.92f}, skyBottom{0.53f, 0.80f, 0.92f}, fogColor{0.53f, 0.80f, 0.92f};
};

struct RenderList {
    int width = 1, height = 1;
    Matrix4 viewProjection{1.0f};
    Vector3 cameraPosition{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
    Vector4 background{0, 0, 0, 1};
    RenderEnvironment environment;

    std::vector<RenderMesh> meshes;
    std::vector<RenderInstance> instances;
    // Solid batches first (lit, then unlit; near meshes before far ones), see-through ones after.
    std::vector<RenderBatch> batches;
    size_t firstTransparentBatch = 0;
    std::vector<ParticleInstance> particles;
    // Objects left out: outside the view, lost in the fog, or smaller than a pixel.
    int culled = 0;

    void Clear() {
        meshes.clear();
        instances.clear();
        batches.clear();
        particles.clear();
        firstTransparentBatch = 0;
        culled = 0;
    }
    long Triangles() const {
        long n = 0;
        for (const auto& b : batches) n += b.Triangles(*meshes[b.mesh].data) * long(b.count);
        return n + 2L * long(particles.size());
    }
};

}  // namespace Engine
