/*
 * Fits the camera to the screen by blending between a view size that keeps the design width and
 * one that keeps the design height. Recalculate captures the design values, and LateUpdate refits
 * only when the aspect changes. Each fit starts from the captured values, not the last result, so
 * repeated resizes do not add up.
 */
#include "framework/camera/CameraConstantWidth.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace Oskel {

using Engine::Math::Deg2Rad;
using Engine::Math::Rad2Deg;

Engine::Camera* CameraConstantWidth::ComponentCamera() {
    if (!componentCamera) componentCamera.Reset(GetComponent<Engine::Camera>());
    return componentCamera.Get();
}

void CameraConstantWidth::Recalculate() {
    Engine::Camera* camera = ComponentCamera();
    if (!camera) return;
    initialSize = camera->orthographicSize;
    targetAspect = DefaultResolution.x / DefaultResolution.y;
    initialFov = camera->fieldOfView;
    // The field of view is vertical; the aspect scales its half-angle tangent, not the angle. At
    // 720 by 1280, 60 degrees vertical gives about 36 horizontal.
    horizontalFov = 2.0f * std::atan(std::tan(initialFov * 0.5f * Deg2Rad) * targetAspect) * Rad2Deg;
    UpdateViewSize();
}

void CameraConstantWidth::LateUpdate() {
    Engine::Camera* camera = ComponentCamera();
    // The target aspect stays 0 until Recalculate has captured a design, which holds back any
    // earlier fit.
    if (camera && targetAspect > 0.0f && camera->Aspect() != fittedAspect) UpdateViewSize();
}

void CameraConstantWidth::UpdateViewSize() {
    Engine::Camera* camera = ComponentCamera();
    const float aspect = camera->Aspect();
    fittedAspect = aspect;
    const float w = KeepHeightWhenWider && aspect > targetAspect ? 1.0f : std::clamp(WidthOrHeight, 0.0f, 1.0f);
    if (camera->orthographic) {
        // A design size of 5 at aspect 0.5625 becomes 6.25 on a 0.45 screen; a weight of 0.5 then
        // gives 5.625.
        const float keepWidth = initialSize * targetAspect / aspect;
        camera->orthographicSize = keepWidth + w * (initialSize - keepWidth);
    } else {
        const float keepWidth = CalcVerticalFov(horizontalFov, aspect);
        camera->fieldOfView = keepWidth + w * (initialFov - keepWidth);
    }
}

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
    return 2.0f * std::atan(std::tan(hFovInDeg * 0.5f * Deg2Rad) / aspectRatio) * Rad2Deg;
}

void CameraConstantWidth::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, DefaultResolution, WidthOrHeight, KeepHeightWhenWider);
}

}  // namespace Oskel
