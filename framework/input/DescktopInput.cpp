/*
 * Reads the mouse button once per call and keeps the resulting phase, position and delta for the
 * getters, which go on returning them through idle frames.
 */
#include "framework/input/DescktopInput.h"

#include <glm/geometric.hpp>

namespace Oskel {

bool DescktopInput::ProcessTouch() {
    const Engine::Vector3 mouse(_input.MousePosition(), 0.0f);
    if (_input.GetMouseButtonDown(Button)) {
        _phase = Engine::TouchPhase::Began;
        _position = mouse;
        _delta = Engine::Vector3(0.0f);
        return true;
    }
    if (_input.GetMouseButtonUp(Button)) {
        _phase = Engine::TouchPhase::Ended;
        _position = mouse;
        _delta = Engine::Vector3(0.0f);
        return true;
    }
    if (_input.GetMouseButton(Button)) {
        // Measured from the previous frame's position (the press position on the first held frame).
        _delta = mouse - _position;
        // Stored only after the subtraction, or each delta would be zero. From (10, 5) to (13, 9)
        // the delta is (3, 4), length 5, hence Moved.
        _position = mouse;
        _phase = glm::length(_delta) > 0.0f ? Engine::TouchPhase::Moved : Engine::TouchPhase::Stationary;
        return true;
    }
    return false;
}

}  // namespace Oskel
