#pragma once
#include "framework/input/IDeviceInput.h"
#include "platform/input/InputState.h"

namespace Oskel {

// The touch screen: reports the first touch only. With no touch on screen it reports nothing and
// keeps describing the last touch it saw.
class MobileInput final : public IDeviceInput {
public:
    explicit MobileInput(Engine::InputState& input) : _input(input) {}

    bool ProcessTouch() override;

    bool PointerOverUI() const override { return _input.IsPointerOverUI(touch.position); }
    Engine::TouchPhase Phase() const override { return touch.phase; }
    Engine::Vector3 Position() const override { return {touch.position, 0.0f}; }
    Engine::Vector3 Delta() const override { return {touch.deltaPosition, 0.0f}; }

private:
    Engine::InputState& _input;
    Engine::Touch touch;  // copy of the first touch of the last frame that had one
};

}  // namespace Oskel
