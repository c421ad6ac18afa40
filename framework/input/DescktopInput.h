#pragma once
#include "framework/input/IDeviceInput.h"
#include "platform/input/InputState.h"

namespace Oskel {

// The left mouse button reported as if it were a touch: press -> Began, held -> Moved or
// Stationary, release -> Ended. Press and release in one frame count as a press.
class DescktopInput final : public IDeviceInput {
public:
    static constexpr int Button = 0;

    explicit DescktopInput(Engine::InputState& input) : _input(input) {}

    bool ProcessTouch() override;

    bool PointerOverUI() const override { return _input.IsPointerOverUI(_input.MousePosition()); }
    Engine::TouchPhase Phase() const override { return _phase; }
    Engine::Vector3 Position() const override { return _position; }
    Engine::Vector3 Delta() const override { return _delta; }

private:
    Engine::InputState& _input;
    Engine::TouchPhase _phase = Engine::TouchPhase::Began;
    Engine::Vector3 _position{0.0f};
    Engine::Vector3 _delta{0.0f};
};

}  // namespace Oskel
