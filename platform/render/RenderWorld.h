#pragma once
#include <cstddef>
#include <memory>

#include "platform/render/RenderList.h"

namespace Engine {

class Scene;
class Camera;

// The render side of a scene. Step, once per drawn frame in the frame loop, finds what the scene
// draws (every active mesh renderer, skinned mesh, spline mesh, blob shadow and particle
// emitter), moves the particles on (emitting what playing emitters emit, in world space from
// where the emitter stands) and bakes the skins that follow bones. Build then turns what Step
// found into the list for one camera: it leaves out what is off screen, lost in the fog or
// smaller than a pixel, picks a lighter mesh for what is small on screen (and, over the triangle
// budget, for the smallest things first), leaves out the parts of big meshes that are off screen
// or turned away, groups renderers that share a mesh, a part and a pass into one batch whatever
// their colours, and orders solid batches and their instances near to far and see-through ones
// far to near.
//
// Materials come from the renderers (see Renderer::SharedMaterial); nothing here installs or
// changes a global. Mesh keys in the lists are this world's own: one backend draws the lists of
// one world.
class RenderWorld {
public:
    // At most this many particles live at once, over all emitters (all drawn in one draw); a full
    // pool emits nothing until some die. A busy frame has about a hundred.
    static constexpr size_t MaxParticles = 200;

    RenderWorld();
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // `deltaTime` (clamped to a quarter second) moves the particles; 0 holds them still.
    void Step(Scene& scene, float deltaTime);
    // The list for `camera` on a `width` x `height` target, valid until the next Build or Step.
    const RenderList& Build(const Camera& camera, int width, int height);

    size_t ParticleCount() const;

    RenderEnvironment environment;
    // Triangles a frame should draw (particles included; 0: no limit). Past it, the smallest things
    // on screen take their lighter meshes first; meshes without lighter levels (spline meshes,
    // skins) always come as they are.
    long triangleBudget = 7800;
    // What is at least this big on screen (the radius of its bounds, in pixels), or comes nearer
    // the camera than this (world units), is where a player would see a lighter mesh: the budget
    // takes it below the level its size gives it only once everything smaller is at its lightest.
    static constexpr float KeptPixels = 48.0f;
    static constexpr float KeptDistance = 16.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
