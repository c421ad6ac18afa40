#pragma once

namespace Engine {

// Chooses the render scale of the 3D scene (Gl::SceneRenderer::SetRenderScale) for a screen of
// a given density, and lowers it for a while when frames run long. The UI is always drawn at
// the screen's full density; only the scene is stretched.
//
// - From the density: the scene gets at most MaxSceneDensity device pixels per layout (CSS)
//   pixel. A phone at 3 draws its scene at 2/3 of the width and height, 44% of the pixels, which
//   a phone's screen shows no less sharply in motion; at 2 or below nothing changes.
// - Under load: when the mean frame of the last half second is longer than SlowFrame, the scale
//   steps down by Step (to no less than Floor of the density's choice); once frames have been
//   short for Hold seconds it tries a step back up.
class RenderScaleGovernor {
public:
    static constexpr float MaxSceneDensity = 2.0f;
    static constexpr float SlowFrame = 1.0f / 45.0f;  // seconds: below 45 frames a second
    static constexpr float FastFrame = 1.0f / 58.0f;  // what counts as room to step back up
    static constexpr float Step = 0.85f;
    static constexpr float Floor = 0.5f;
    static constexpr float Window = 0.5f;  // seconds of frames averaged
    static constexpr float Hold = 10.0f;   // seconds at a lowered scale before trying higher

    explicit RenderScaleGovernor(double devicePixelRatio);

    // The scale to draw at now.
    float Scale() const { return _scale; }
    // The density's own choice, the most it goes back up to.
    float Ceiling() const { return _ceiling; }
    // After each drawn frame, with the seconds it took; returns the scale for the next one.
    float Frame(float seconds);

private:
    float _ceiling = 1.0f, _scale = 1.0f;
    float _windowTime = 0.0f;
    int _windowFrames = 0;
    float _sinceChange = 0.0f;
};

}  // namespace Engine
