#pragma once
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace Oskel {

// Keeps the visible width of a layout designed for one portrait resolution on every screen
// shape: a narrower phone gets a taller view instead of cropped sides. WidthOrHeight blends
// towards keeping the design height instead.
class CameraConstantWidth : public Engine::Component {
public:
    Engine::Vector2 DefaultResolution{720.0f, 1280.0f};  // only its aspect counts
    float WidthOrHeight = 0.0f;                          // 0 keeps the width, 1 the height
    // On a screen wider than the design, keep its height instead: a landscape window shows more
    // to the sides rather than cropping the top and bottom.
    bool KeepHeightWhenWider = false;

    void Fields(Engine::FieldVisitor& v) override;
    void Start() override { Recalculate(); }
    // Follows a window that changes shape (a resize, fullscreen).
    void LateUpdate() override;
    uint8_t FrameCalls() const override { return StartCall | LateUpdateCall; }

    // Takes the camera's current settings as the design and fits the view to the current
    // screen. Each call starts from the camera as it is now.
    void Recalculate();

private:
    Engine::Camera* ComponentCamera();
    void UpdateViewSize();
    static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

    Engine::Ref<Engine::Camera> componentCamera;
    float initialSize = 0.0f;
    float targetAspect = 0.0f;
    float initialFov = 0.0f;
    float horizontalFov = 120.0f;
    float fittedAspect = 0.0f;
};

}  // namespace Oskel
