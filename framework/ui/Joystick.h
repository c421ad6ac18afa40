#pragma once
#include "framework/input/IDeviceInputData.h"
#include "platform/core/Math.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"

namespace Oskel {

class JoystickView;

// A floating on-screen joystick: it appears where a touch starts, its knob follows the finger
// within the ring, and Direction reports the knob's displacement (each axis in -1..1, length at
// most 1). Whoever owns the input service subscribes the three handlers to its streams.
class Joystick : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    // True while a touch drives the joystick.
    Engine::Rx::ReactiveProperty<bool>& Moving() { return _moving; }
    Engine::Rx::Subject<Engine::Vector2>& Direction() { return _direction; }
    bool IsEnabled() const { return _isEnabled; }
    // Screen pixels, from the view.
    float Radius() const;

    // Only a change does anything; disabling hides the joystick.
    void SetEnable(bool enabled);
    void Hide();

    // For IInputService's TouchStarted, Touched and TouchEnded. A touch that starts on the UI is
    // not the joystick's, and neither are its later frames.
    void OnTouchStarted(const IDeviceInputData& inputData);
    void OnTouched(const IDeviceInputData& inputData);
    void OnTouchEnded(const IDeviceInputData& inputData);

    // The view on this object or below it when left unset.
    Engine::Ref<JoystickView> _joystickView;
    Engine::Vector3 touchPoint{0.0f};  // screen position where the current touch started

private:
    Engine::Rx::ReactiveProperty<bool> _moving{false};
    Engine::Rx::Subject<Engine::Vector2> _direction;
    bool _isEnabled = false;
    Engine::Rx::DisposablePtr _stickSubscription;
};

}  // namespace Oskel
