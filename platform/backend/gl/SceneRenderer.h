#pragma once
#include <memory>

#include "platform/render/RenderList.h"

namespace Engine::Gl {

// Draws a frame's render list (see Engine::RenderWorld, which builds it from the scene): clears
// to the list's background colour (or its sky, painted behind the solid batches), draws the
// solid batches, the see-through ones blended, then the particles as camera-facing puffs in one
// draw, with one sun, a sky/ground ambient and fog.
// Each batch is one instanced draw. A mesh is uploaded the first time its key comes and again
// when its version changes; the buffers of a key not seen for a while are let go. Needs the GL
// context current for its whole life; leaves depth test, blending and culling off afterwards.
// Below a render scale of 1 the scene is drawn into a smaller target of its own and stretched
// (filtered) onto the current framebuffer, so whatever is drawn after it, the UI, stays sharp.
class SceneRenderer {
public:
    struct RenderStats {
        int drawCalls = 0;
        long triangles = 0;
        int instances = 0;  // mesh instances drawn, after culling
        int particles = 0;
        int uploads = 0;            // mesh uploads this frame (new meshes, spline rebuilds, skinned meshes)
        int width = 0, height = 0;  // the pixels the scene was drawn at, before stretching
    };

    static constexpr float MinRenderScale = 0.25f, MaxRenderScale = 1.0f;
    // The share of the screen's height, from the top, over which a sky passes from its bottom
    // colour to its top colour; below it the sky is its bottom colour.
    static constexpr float SkyShare = 0.45f;

    SceneRenderer();
    ~SceneRenderer();
    // Starts compiling every program the scene draws with (GlProgram::Prepare), for a start that
    // makes the renderer later and should not wait for the compiler then.
    static void PrepareShaders();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Into the current framebuffer, at the list's size.
    void Draw(const RenderList& list);
    // The share of the list's width and height the scene is drawn at, clamped to
    // [MinRenderScale, MaxRenderScale]; 1 (the default) draws straight into the framebuffer.
    void SetRenderScale(float scale);
    float RenderScale() const;
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Gl
