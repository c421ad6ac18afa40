#pragma once
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/input/InputState.h"

namespace Engine {

// Plays touches and clicks into an InputState, for tests and the autoplay bot.
// Every call queues one frame's worth of events (Tap, Click and multi-frame drags queue several);
// InputState::BeginFrame applies one queued frame each time, so a call made while the queue is
// empty takes effect at the next BeginFrame.
class ScriptedInput {
public:
    explicit ScriptedInput(InputState& state);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Down in one frame, up at the same place in the next.
    ScriptedInput& Tap(Vector2 position, int fingerId = 0);
    ScriptedInput& Press(Vector2 position, int fingerId = 0);
    // Moves the finger to `to` in equal steps, one per frame over `frames` frames.
    ScriptedInput& Drag(Vector2 to, int frames = 1, int fingerId = 0);
    // Up where the finger was last moved to.
    ScriptedInput& Release(int fingerId = 0);
    ScriptedInput& Cancel(int fingerId = 0);

    ScriptedInput& Click(Vector2 position, int button = 0);
    ScriptedInput& MousePress(Vector2 position, int button = 0);
    ScriptedInput& MouseDrag(Vector2 to, int frames = 1);
    ScriptedInput& MouseRelease(int button = 0);

    // Frames with no new events (a held finger reads Stationary).
    ScriptedInput& Wait(int frames = 1);

    size_t PendingFrames() const { return _frames.size(); }
    bool IsIdle() const { return _frames.empty(); }
    void Clear() { _frames.clear(); }

private:
    using Frame = std::vector<std::function<void(InputState&)>>;
    void Push(Frame frame) { _frames.push_back(std::move(frame)); }
    void ApplyNextFrame();

    InputState& _state;
    std::deque<Frame> _frames;
    std::map<int, Vector2> _fingers;  // where each scripted finger will be once the queue has played
    Vector2 _mouse{0.0f};
};

}  // namespace Engine
