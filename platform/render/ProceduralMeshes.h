#pragma once
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace Engine {

// The game's art: we ship no model files, every mesh is built here from a few shapes, by name.
// Sizes are in world units with the object's origin on the ground (y = 0) unless noted; parts
// are told apart by vertex colours, which the material's colour tints.
//   cube, sphere, cylinder (1 across, centred), quad (1 x 1 on the ground, facing up),
//   shadow (soft disc of radius 1, alpha in the vertex colours),
//   tube (a paste tube standing on its cap; blend shapes 0 plump, 1 flat; bones Joint0..3 at
//   TubeJointHeights), tooth (a molar 0.92 across, 0.65 high; blend shape 0 grubby), caries,
//   head (an open mouth lying face up, for two rows of six teeth), eye, pupil, toothbrush,
//   saw (blade in the x-y plane), saw_base, gate_frame, gate_panel, finish_line, bullet, splash.
class ProceduralMeshes {
public:
    // Built on first use and kept for the run; null for an unknown name.
    static const MeshData* Find(const std::string& name);
    // Lighter stand-ins for what is small on screen: level 0 is the mesh itself, each level after
    // it has fewer triangles; null past the last level a mesh has.
    static constexpr int MaxLevelsOfDetail = 4;
    static const MeshData* Find(const std::string& name, int level);
    // How big (the radius of its bounds, in pixels) the mesh of `level` must be on screen to be
    // worth its triangles; below that the next level stands in.
    static float MinPixels(const std::string& name, int level);
    static const std::vector<std::string>& Names();
    // Static meshes of at least this many triangles come in parts (MeshData::parts).
    static constexpr size_t PartsFrom = 1000;

    // Heights of the tube's bend joints above its base, bottom first.
    static constexpr float TubeJointHeights[4] = {1.0f, 1.25f, 1.5f, 1.75f};
};

}  // namespace Engine
