#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace Engine {

// A view into the scene: where it looks from is its transform (looking along forward, up is
// up), what it sees is a perspective or orthographic frustum. Screen points are in pixels of
// UI::Screen::Main(), origin bottom-left, y up, with z the distance in front of the camera.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the visible height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    Vector4 backgroundColor{0.53f, 0.80f, 0.92f, 1.0f};
    // The main camera is the first enabled one that says so.
    bool isMain = true;

    // Width / height: the screen's, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }

    // World to camera space, with +z in front (left-handed, as the scene).
    Matrix4 WorldToCameraMatrix() const;
    // Camera space to OpenGL clip space (depth -1..1), for this aspect.
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;  // 0..1 across the view

    // The first enabled camera marked main, or null.
    static Camera* Main();

private:
    float _aspect = 0.0f;
    bool _listed = false;
};

}  // namespace Engine
