/*
 * Turns finger and mouse events into state that holds still for a frame. The event methods only
 * wrap their arguments for Push; BeginFrame takes over _queue, applies mouse events directly and
 * finger events through ApplyTouchEvent, then works out each touch's phase and delta. _touches and
 * _records run in parallel, index for index, so an insertion or removal in one must be matched in
 * the other. Finger events that come too early return to _queue for the next frame.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

namespace Engine {

void InputState::FingerDown(int fingerId, Vector2 position) { Push({EventKind::FingerDown, fingerId, position}); }
void InputState::FingerMove(int fingerId, Vector2 position) { Push({EventKind::FingerMove, fingerId, position}); }
void InputState::FingerUp(int fingerId, Vector2 position) { Push({EventKind::FingerUp, fingerId, position}); }
void InputState::FingerCancel(int fingerId) { Push({EventKind::FingerCancel, fingerId, {}}); }
void InputState::MouseMove(Vector2 position) { Push({EventKind::MouseMove, 0, position}); }
void InputState::MouseButtonDown(int button) { Push({EventKind::MouseDown, button, {}}); }
void InputState::MouseButtonUp(int button) { Push({EventKind::MouseUp, button, {}}); }

// The reference points into _touches, which BeginFrame changes, so it should not be kept across
// frames.
const Touch& InputState::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw InvalidOperationException("Touch index " + std::to_string(index) + " is out of range");
    return _touches[index];
}

// An out-of-range button reads as not pressed, where GetTouch throws for a bad index.
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < MouseButtonCount && _buttons[button].down;
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < MouseButtonCount && _buttons[button].up;
}
bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < MouseButtonCount && _buttons[button].held;
}

int InputState::FindTouch(int fingerId) const {
    for (size_t i = 0; i < _touches.size(); ++i)
        if (_touches[i].fingerId == fingerId) return static_cast<int>(i);
    return -1;
}

// Returns false when the event must wait for a later frame, and true when it is used up, which
// includes being dropped.
bool InputState::ApplyTouchEvent(const Event& e) {
    const int index = FindTouch(e.id);
    if (e.kind == EventKind::FingerDown) {
        if (index < 0) {
            _touches.push_back(Touch{e.id, e.position, Vector2(0.0f), TouchPhase::Began});
            _records.push_back(TouchRecord{e.position, true, false, false});
            return true;
        }
        if (_records[index].finished) return false;  // a new touch on the same finger: next frame
        _touches[index].position = e.position;       // a repeated down is a move
        return true;
    }
    if (index < 0) return true;  // nothing to move or end: dropped
    TouchRecord& record = _records[index];
    Touch& touch = _touches[index];
    switch (e.kind) {
    case EventKind::FingerMove:
        // A move after the release in the same frame is used up without shifting the final
        // position.
        if (!record.finished) touch.position = e.position;
        return true;
    case EventKind::FingerUp:
    case EventKind::FingerCancel:
        // Began must be seen for a frame before the touch ends.
        if (record.began || record.finished) return false;
        record.finished = true;
        record.canceled = e.kind == EventKind::FingerCancel;
        // Cancel events carry an empty position, so the last known one stays.
        if (!record.canceled) touch.position = e.position;
        return true;
    default: return true;
    }
}

void InputState::BeginFrame() {
    // Runs before _queue is taken, so events it pushes can still count for this frame.
    if (_feeder) _feeder();

    for (auto& b : _buttons) b.down = b.up = false;

    // Touches that ended last frame were visible for that frame and go now. Walking backwards
    // keeps the indices still to be visited valid after an erase.
    for (size_t i = _touches.size(); i-- > 0;) {
        if (_records[i].finished) {
            _touches.erase(_touches.begin() + static_cast<std::ptrdiff_t>(i));
            _records.erase(_records.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The position at the start of the frame becomes `previous`, so the delta spans all of the
    // frame's moves.
    for (size_t i = 0; i < _touches.size(); ++i) _records[i] = TouchRecord{_touches[i].position};

    auto events = std::move(_queue);
    // A moved-from vector has unspecified contents; it must be empty before deferred events are
    // added.
    _queue.clear();
    std::vector<int> deferredFingers;
    for (const Event& e : events) {
        switch (e.kind) {
        case EventKind::MouseMove: _mousePosition = e.position; break;
        case EventKind::MouseDown:
            // A repeated down while held is ignored. A press and release within one frame set both
            // `down` and `up`, with `held` false afterwards.
            if (e.id >= 0 && e.id < MouseButtonCount && !_buttons[e.id].held) {
                _buttons[e.id].down = true;
                _buttons[e.id].held = true;
            }
            break;
        case EventKind::MouseUp:
            if (e.id >= 0 && e.id < MouseButtonCount && _buttons[e.id].held) {
                _buttons[e.id].up = true;
                _buttons[e.id].held = false;
            }
            break;
        default: {
            // Once one event of a finger waits, the later ones wait behind it, in order.
            const bool waiting =
                std::find(deferredFingers.begin(), deferredFingers.end(), e.id) != deferredFingers.end();
            // A down, up and down of one finger queued together take three frames: Began, then
            // Ended while the second down waits, then Began again.
            if (waiting || !ApplyTouchEvent(e)) {
                if (!waiting) deferredFingers.push_back(e.id);
                _queue.push_back(e);
            }
        }
        }
    }

    for (size_t i = 0; i < _touches.size(); ++i) {
        Touch& touch = _touches[i];
        const TouchRecord& record = _records[i];
        // Began is tested first and shows no delta, even if the finger also moved in that frame.
        if (record.began) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2(0.0f);
        } else if (record.canceled) {
            touch.phase = TouchPhase::Canceled;
            touch.deltaPosition = Vector2(0.0f);
        } else {
            // From (100, 100), moves to (110, 100) and (130, 100) in one frame give a delta of
            // (30, 0).
            touch.deltaPosition = touch.position - record.previous;
            if (record.finished)
                touch.phase = TouchPhase::Ended;
            else
                touch.phase = touch.deltaPosition != Vector2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
    }
}

}  // namespace Engine
