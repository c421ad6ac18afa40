/*
 * Turns calls such as press, drag and wait into queued frames of small functions that replay
 * against the InputState. The constructor hooks ApplyNextFrame in as the frame feeder, and a call
 * to it plays at most one frame from the front. Positions are tracked while queuing, not while
 * playing, so chained calls continue from where the script will have left the finger or mouse.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

namespace Engine {

ScriptedInput::ScriptedInput(InputState& state) : _state(state) {
    _state.SetFrameFeeder([this] { ApplyNextFrame(); });
}

// The feeder captured this, so it has to be unhooked here, and the InputState must outlive this
// object.
ScriptedInput::~ScriptedInput() { _state.SetFrameFeeder(nullptr); }

void ScriptedInput::ApplyNextFrame() {
    if (_frames.empty()) return;
    // Taken off the queue before it runs, so an event that queues or clears frames cannot disturb
    // the frame being played.
    Frame frame = std::move(_frames.front());
    _frames.pop_front();
    for (auto& apply : frame) apply(_state);
}

ScriptedInput& ScriptedInput::Tap(Vector2 position, int fingerId) {
    Press(position, fingerId);
    return Release(fingerId);
}

ScriptedInput& ScriptedInput::Press(Vector2 position, int fingerId) {
    _fingers[fingerId] = position;
    Push({[=](InputState& s) { s.FingerDown(fingerId, position); }});
    return *this;
}

ScriptedInput& ScriptedInput::Drag(Vector2 to, int frames, int fingerId) {
    frames = std::max(frames, 1);
    const Vector2 from = _fingers[fingerId];
    for (int i = 1; i <= frames; ++i) {
        // Going from x = 0 to 10 in 4 frames gives 2.5, 5, 7.5, then exactly `to`, free of
        // rounding.
        const Vector2 at = i == frames ? to : from + (to - from) * (static_cast<float>(i) / frames);
        Push({[=](InputState& s) { s.FingerMove(fingerId, at); }});
    }
    _fingers[fingerId] = to;
    return *this;
}

ScriptedInput& ScriptedInput::Release(int fingerId) {
    const Vector2 at = _fingers[fingerId];
    Push({[=](InputState& s) { s.FingerUp(fingerId, at); }});
    return *this;
}

ScriptedInput& ScriptedInput::Cancel(int fingerId) {
    Push({[=](InputState& s) { s.FingerCancel(fingerId); }});
    return *this;
}

ScriptedInput& ScriptedInput::Click(Vector2 position, int button) {
    MousePress(position, button);
    return MouseRelease(button);
}

ScriptedInput& ScriptedInput::MousePress(Vector2 position, int button) {
    _mouse = position;
    Push({[=](InputState& s) {
        s.MouseMove(position);
        s.MouseButtonDown(button);
    }});
    return *this;
}

ScriptedInput& ScriptedInput::MouseDrag(Vector2 to, int frames) {
    frames = std::max(frames, 1);
    const Vector2 from = _mouse;
    for (int i = 1; i <= frames; ++i) {
        const Vector2 at = i == frames ? to : from + (to - from) * (static_cast<float>(i) / frames);
        Push({[=](InputState& s) { s.MouseMove(at); }});
    }
    _mouse = to;
    return *this;
}

ScriptedInput& ScriptedInput::MouseRelease(int button) {
    Push({[=](InputState& s) { s.MouseButtonUp(button); }});
    return *this;
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // An empty frame still uses up one turn; zero or fewer queues nothing.
    for (int i = 0; i < frames; ++i) Push({});
    return *this;
}

}  // namespace Engine
