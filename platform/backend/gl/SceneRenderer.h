#pragma once
#include <memory>

#include "platform/core/Math.h"

namespace Engine {
class Scene;
class Camera;
class MaterialLibrary;
}  // namespace Engine

namespace Engine::Gl {

// Draws the 3D scene: every active mesh renderer, skinned mesh and spline mesh with one sun and a
// sky/ground ambient, soft blob shadows, see-through materials back to front, then the particles
// of playing emitters (simulated here, in world space) as camera-facing puffs. Renderers that
// share a mesh and a shading kind go out as one instanced draw, whatever their colours and
// floats. Meshes are uploaded once; spline meshes again only when rebuilt. Needs the GL context
// current for its whole life; leaves depth test, blending and culling off afterwards.
class SceneRenderer {
public:
    struct RenderStats {
        int drawCalls = 0;
        long triangles = 0;
        int instances = 0;  // mesh instances drawn, after culling
        int particles = 0;
        int uploads = 0;  // mesh uploads this frame (spline rebuilds, skinned meshes)
    };

    // With a library, renderers take their shared materials from it while this renderer lives.
    explicit SceneRenderer(MaterialLibrary* materials = nullptr);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the camera's background colour and draws the scene into the current framebuffer.
    // `unscaledDeltaTime` advances the particles.
    void Render(Scene& scene, const Camera& camera, int width, int height, float unscaledDeltaTime);
    const RenderStats& Stats() const;

    // The sun: the direction its light travels, and its colour; the ambient from above and below.
    Vector3 lightDirection = glm::normalize(Vector3(0.35f, -1.0f, 0.55f));
    Vector3 lightColor{0.62f, 0.6f, 0.56f};
    Vector3 skyAmbient{0.44f, 0.46f, 0.52f};
    Vector3 groundAmbient{0.3f, 0.26f, 0.27f};
    // Distances over which far things fade into the background.
    float fogStart = 70.0f, fogEnd = 180.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine::Gl
