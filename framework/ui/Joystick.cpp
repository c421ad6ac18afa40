/*
 * Turns a touch into a direction and publishes it through _direction, which moves the knob and
 * informs outside subscribers alike. The start of a touch fixes the origin, later frames are
 * measured from it, and the end goes through Hide, which resets the state. Awake must have run
 * first, because the other methods use the view without a check.
 */
#include "framework/ui/Joystick.h"

#include "platform/scene/Fields.h"

#include "framework/ui/JoystickView.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

namespace Oskel {

void Joystick::Awake() {
    if (!_joystickView) _joystickView.Reset(GetComponentInChildren<JoystickView>(true));
    if (!_joystickView) throw Engine::InvalidOperationException("Joystick needs its _joystickView");
    // The knob follows Direction for as long as the view exists; the handle reads empty after.
    Engine::Ref<JoystickView> view = _joystickView;
    _stickSubscription = _direction.Subscribe([view](const Engine::Vector2& direction) {
        if (JoystickView* v = view.Get()) v->SetStickPos(direction);
    });
}

float Joystick::Radius() const { return _joystickView->Radius(); }

void Joystick::SetEnable(bool enabled) {
    if (enabled == _isEnabled) return;
    _isEnabled = enabled;
    if (!enabled) Hide();
}

// _moving drops first, so whoever receives the zero direction already sees the joystick at rest.
void Joystick::Hide() {
    _moving.SetValue(false);
    _direction.OnNext(Engine::Vector2(0.0f));
    _joystickView->Hide();
}

void Joystick::OnTouchStarted(const IDeviceInputData& inputData) {
    if (inputData.PointerOverUI()) return;
    touchPoint = inputData.Position();
    _moving.SetValue(true);
    _joystickView->Show(touchPoint);
}

void Joystick::OnTouched(const IDeviceInputData& inputData) {
    if (!_moving.Value()) return;
    const Engine::Vector3 position = inputData.Position();
    Engine::Vector2 d(position.x - touchPoint.x, position.y - touchPoint.y);
    const float r = Radius();
    if (r <= 0.0f) {
        _direction.OnNext(Engine::Vector2(0.0f));  // a knob as wide as its ring has nowhere to go
        return;
    }
    // With r = 50, an offset of (60, 80) is cut to (30, 40) and reported as (0.6, 0.8). The offset
    // is never zero here, so normalize is well defined.
    if (glm::dot(d, d) > r * r) d = glm::normalize(d) * r;
    _direction.OnNext(d / r);
}

void Joystick::OnTouchEnded(const IDeviceInputData&) { Hide(); }

void Joystick::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _joystickView); }

}  // namespace Oskel
