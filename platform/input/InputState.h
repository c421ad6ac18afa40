#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Touch.h"

namespace Engine {

// Touches and mouse as the game sees them during one frame (installed as Current<InputState>).
// A backend (or ScriptedInput) pushes raw events between frames; BeginFrame, called once per frame
// before the every-frame stream, applies them and derives the phases the way a phone does:
// down -> Began; moved -> Moved with its delta; held still -> Stationary; up -> Ended and gone the
// frame after; cancel -> Canceled and gone the frame after.
class InputState {
public:
    static constexpr int MouseButtonCount = 5;
    using PointerOverUIQuery = std::function<bool(Vector2 screenPosition)>;

    // Applies the raw events received since the previous frame.
    void BeginFrame();

    // Raw events, applied at the next BeginFrame. A finger released or canceled in the frame it
    // went down still shows Began first and ends one frame later, so quick taps are never lost.
    void FingerDown(int fingerId, Vector2 position);
    void FingerMove(int fingerId, Vector2 position);
    void FingerUp(int fingerId, Vector2 position);
    void FingerCancel(int fingerId);
    void MouseMove(Vector2 position);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touches in the order their fingers went down.
    const Touch& GetTouch(int index) const;

    bool GetMouseButtonDown(int button) const;  // went down this frame
    bool GetMouseButtonUp(int button) const;    // went up this frame
    bool GetMouseButton(int button) const;      // held
    Vector2 MousePosition() const { return _mousePosition; }

    // Set by the backend: false on a desktop without a touch screen.
    bool HasTouchDevice() const { return _hasTouchDevice; }
    void SetHasTouchDevice(bool value) { _hasTouchDevice = value; }

    // Whether a point of the screen (a finger's or the mouse's position) is over an element of the
    // UI. The UI event system installs the query; until then nothing is over the UI.
    bool IsPointerOverUI(Vector2 screenPosition) const { return _pointerOverUI && _pointerOverUI(screenPosition); }
    void SetPointerOverUIQuery(PointerOverUIQuery query) { _pointerOverUI = std::move(query); }

    // Called at the start of every BeginFrame, before the queued events are applied; scripted
    // input pushes its next step from here. One feeder at a time; null removes it.
    void SetFrameFeeder(std::function<void()> feeder) { _feeder = std::move(feeder); }

    // A raw event as a backend or script pushes it.
    enum class EventKind { FingerDown, FingerMove, FingerUp, FingerCancel, MouseMove, MouseDown, MouseUp };
    struct Event {
        EventKind kind;
        int id;  // finger id or mouse button
        Vector2 position;
    };
    // Sees every raw event as it is pushed (a recorder of the run's input); null removes it.
    void SetEventObserver(std::function<void(const Event&)> observer) { _observer = std::move(observer); }

private:
    void Push(const Event& e) {
        _queue.push_back(e);
        if (_observer) _observer(e);
    }
    struct TouchRecord {
        Vector2 previous;
        bool began = false;
        bool finished = false;
        bool canceled = false;
    };
    struct ButtonState {
        bool down = false, up = false, held = false;
    };

    int FindTouch(int fingerId) const;
    // False when the event must wait for the next frame.
    bool ApplyTouchEvent(const Event& e);

    std::vector<Touch> _touches;
    std::vector<TouchRecord> _records;  // parallel to _touches
    std::vector<Event> _queue;
    std::array<ButtonState, MouseButtonCount> _buttons{};
    Vector2 _mousePosition{0.0f};
    bool _hasTouchDevice = true;
    PointerOverUIQuery _pointerOverUI;
    std::function<void()> _feeder;
    std::function<void(const Event&)> _observer;
};

}  // namespace Engine
