/*
 * Holds suspended coroutines in one list and resumes those that are due on each Update. Delays are
 * measured against a scaled or an unscaled clock, next-frame waits against a count of updates;
 * Update advances all three before it looks for due entries.
 */
#include "platform/async/Scheduler.h"

#include "platform/core/Exceptions.h"
#include "platform/time/FrameLoop.h"

namespace Engine::Async {

namespace {
// Frame deltas are floats; sixty 1/60 s frames must count as a full second.
constexpr double TimeTolerance = 1e-5;
}  // namespace

Scheduler::~Scheduler() {
    // Destroying a frame runs the destructors of its locals; working on a moved-out list keeps a
    // wait registered by one of them from changing the vector being walked.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& entry : pending) entry.handle.destroy();
}

Scheduler& Scheduler::Installed() {
    Scheduler* scheduler = Current<Scheduler>::Get();
    if (!scheduler) throw InvalidOperationException("No async Scheduler is installed");
    return *scheduler;
}

bool Scheduler::FrameAhead() const {
    FrameLoop* loop = Current<FrameLoop>::Get();
    return loop && loop->FrameCount() > _lastLoopFrame;
}

void Scheduler::ResumeAfter(float seconds, bool unscaled, std::coroutine_handle<> handle) {
    double now = unscaled ? _unscaledTime : _time;
    // The coming Update will add this frame's delta, so it is counted in now. With _time 10, a
    // delta of 0.02 and a 1 s wait, the due time is 11.02; 11 would end the wait a frame's time
    // early.
    if (FrameAhead()) {
        FrameLoop& loop = *Current<FrameLoop>::Get();
        now += unscaled ? loop.UnscaledDeltaTime() : loop.DeltaTime();
    }
    double wait = seconds > 0 ? seconds : 0;
    _pending.push_back(Entry{handle, unscaled ? Kind::Unscaled : Kind::Scaled, now + wait, 0});
}

void Scheduler::ResumeNextFrame(std::coroutine_handle<> handle) {
    // Due once _updates exceeds the stored number. At 5 updates, a wait stored as 5 resumes on
    // update 6; with the frame ahead it is stored as 6, skips that frame's own update and resumes
    // on 7.
    _pending.push_back(Entry{handle, Kind::NextFrame, 0, _updates + (FrameAhead() ? 1 : 0)});
}

void Scheduler::Update(float scaledDelta, float unscaledDelta) {
    ++_updates;
    _time += scaledDelta;
    _unscaledTime += unscaledDelta;
    // Must be recorded before resuming, so that waits begun by resumed coroutines do not count
    // this frame's delta twice.
    if (FrameLoop* loop = Current<FrameLoop>::Get()) _lastLoopFrame = loop->FrameCount();

    // Take out what is due first: waits begun while resuming belong to later frames.
    size_t kept = 0;
    // Compacts in place: kept never passes i, and entries that stay keep their order.
    for (size_t i = 0; i < _pending.size(); ++i) {
        const Entry& e = _pending[i];
        bool due = e.kind == Kind::NextFrame
                       ? e.frame < _updates
                       : (e.kind == Kind::Scaled ? _time : _unscaledTime) + TimeTolerance >= e.due;
        if (due)
            _resuming.push_back(e);
        else
            _pending[kept++] = e;
    }
    _pending.resize(kept);

    // Resumed coroutines may add to _pending, which this loop does not touch.
    for (size_t i = 0; i < _resuming.size(); ++i) _resuming[i].handle.resume();
    _resuming.clear();
}

}  // namespace Engine::Async
