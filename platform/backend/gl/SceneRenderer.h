#pragma once
#include <memory>

#include "platform/render/RenderList.h"

namespace Engine::Gl {

// Draws a frame's render list (see Engine::RenderWorld, which builds it from the scene): clears
// to the list's background colour, draws the solid batches, the see-through ones blended, then
// the particles as camera-facing puffs in one draw, with one sun, a sky/ground ambient and fog.
// Each batch is one instanced draw. A mesh is uploaded the first time its key comes and again
// when its version changes; the buffers of a key not seen for a while are let go. Needs the GL
// context current for its whole life; leaves depth test, blending and culling off afterwards.
class SceneRenderer {
public:
    struct RenderStats {
        int drawCalls = 0;
        long triangles = 0;
        int instances = 0;  // mesh instances drawn, after culling
        int particles = 0;
        int uploads = 0;  // mesh uploads this frame (new meshes, spline rebuilds, skinned meshes)
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Into the current framebuffer, at the list's size.
    void Draw(const RenderList& list);
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Gl
