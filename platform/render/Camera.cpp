/*
 * Enabled cameras keep themselves in one list shared by the program, and the main camera is picked
 * from it by walking from the oldest entry. A world point passes through the view matrix, then the
 * projection, then the divide by w to become a viewport point, which is scaled by the screen's
 * size into pixels.
 */
#include "platform/render/Camera.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Screen.h"

namespace Engine {

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    // A camera destroyed while still enabled must leave the list, or Main would follow a dangling
    // pointer.
    if (_listed) std::erase(EnabledCameras(), this);
}

void Camera::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane, backgroundColor, isMain);
}

void Camera::OnEnable() {
    // The flag keeps a camera from being listed twice; one disabled and enabled again goes to the
    // back.
    if (!_listed) EnabledCameras().push_back(this);
    _listed = true;
}

void Camera::OnDisable() {
    if (_listed) std::erase(EnabledCameras(), this);
    _listed = false;
}

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->isMain) return c;
    return nullptr;
}

float Camera::Aspect() const {
    if (_aspect > 0.0f) return _aspect;
    const auto& screen = UI::Screen::Main();
    return screen.Height() > 0 ? float(screen.Width()) / float(screen.Height()) : 1.0f;
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    const Quaternion rotation = t.Rotation();
    // Camera space axes are the camera's right, up and forward: the inverse of its rigid pose.
    const glm::mat3 axes = glm::mat3_cast(glm::conjugate(rotation));
    Matrix4 view(axes);
    // The position is turned into camera axes and negated: an unrotated camera at (0, 0, -10) sees
    // the world origin at z = 10. The transform's scale plays no part.
    view[3] = Vector4(-(axes * t.Position()), 1.0f);
    return view;
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    // GL looks down -z with y up; camera space has +z forward, so flip z on the way in.
    const Matrix4 flipZ = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    if (orthographic) {
        // Size 5 at aspect 2 shows 10 units in height and 20 in width.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane) * flipZ;
    }
    return glm::perspective(fieldOfView * Math::Deg2Rad, aspect, nearClipPlane, farClipPlane) * flipZ;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    // In perspective, w is the depth and reaches 0 in the camera's own plane, where the divide
    // would fail.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const auto& screen = UI::Screen::Main();
    return {v.x * float(screen.Width()), v.y * float(screen.Height()), v.z};
}

}  // namespace Engine
