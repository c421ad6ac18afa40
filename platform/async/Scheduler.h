#pragma once
#include <coroutine>
#include <cstddef>
#include <vector>

#include "platform/core/Current.h"

namespace Engine::Async {

// Resumes coroutines waiting on game time, real time or the next frame. The runtime installs one
// as Current<Scheduler> and calls Update once per frame in the async phase.
class Scheduler {
public:
    Scheduler() = default;
    // Frames still waiting are destroyed: nothing will resume them any more.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Update(float scaledDelta, float unscaledDelta);

    // Resumes `handle` on the first update at which `seconds` of (scaled or real) time have passed.
    void ResumeAfter(float seconds, bool unscaled, std::coroutine_handle<> handle);
    // Resumes `handle` on the next frame's update.
    void ResumeNextFrame(std::coroutine_handle<> handle);

    double Time() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    size_t PendingCount() const { return _pending.size(); }

    // The installed scheduler; throws when there is none.
    static Scheduler& Installed();

private:
    enum class Kind { Scaled, Unscaled, NextFrame };
    struct Entry {
        std::coroutine_handle<> handle;
        Kind kind;
        double due;  // time to reach, for delays
        long frame;  // update count at registration, for next-frame waits
    };

    // The frame loop may already be in a frame that this scheduler has not updated for yet (a
    // wait begun from a component's Update): then that frame's time and number count as now.
    bool FrameAhead() const;

    std::vector<Entry> _pending;
    std::vector<Entry> _resuming;
    double _time = 0, _unscaledTime = 0;
    long _updates = 0;
    long _lastLoopFrame = 0;  // the frame loop's frame count at the last update
};

}  // namespace Engine::Async
