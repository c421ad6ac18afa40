#pragma once
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace Engine {

// Meshes built in code, by name: we ship no model files. The engine brings the plain shapes; a
// game adds its own models (Add) before the first frame, built with platform/render/MeshBuilder.h.
// Sizes are in world units with the object's origin on the ground (y = 0) unless noted; parts
// are told apart by vertex colours, which the material's colour tints.
//   cube, sphere, cylinder (1 across, centred), quad (1 x 1 on the ground, facing up),
//   shadow (soft disc of radius 1, alpha in the vertex colours).
class ProceduralMeshes {
public:
    // Lighter stand-ins for what is small on screen: level 0 is the mesh itself, each level after
    // it has fewer triangles.
    static constexpr int MaxLevelsOfDetail = 4;

    // A mesh's builder, its number of levels and, per level but the last, the smallest radius on
    // screen in pixels it is drawn at.
    struct Entry {
        MeshData (*build)(int level) = nullptr;
        int levels = 1;
        float minPixels[MaxLevelsOfDetail] = {};
    };
    // A builder of one level, for Entry.
    template <MeshData (*F)()>
    static MeshData OneLevel(int) {
        return F();
    }
    // Adds a mesh under `name`; adding the same builder again changes nothing, another builder
    // under a taken name fails.
    static void Add(const std::string& name, const Entry& entry);

    // Built on first use and kept for the run; null for an unknown name.
    static const MeshData* Find(const std::string& name);
    // Null past the last level a mesh has.
    static const MeshData* Find(const std::string& name, int level);
    // How big (the radius of its bounds, in pixels) the mesh of `level` must be on screen to be
    // worth its triangles; below that the next level stands in.
    static float MinPixels(const std::string& name, int level);
    // Every name, sorted.
    static const std::vector<std::string>& Names();
    // Static meshes of at least this many triangles come in parts (MeshData::parts).
    static constexpr size_t PartsFrom = 1000;
};

}  // namespace Engine
