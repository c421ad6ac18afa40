/*
 * Advances the clocks once per Step and then calls hooks and streams one after another, skipping
 * hooks that are not set. The scaled delta feeds the fixed-step accumulator, which carries its
 * remainder to the next frame. Pause and focus changes are only published; Step itself does not
 * look at them.
 */
#include "platform/time/FrameLoop.h"

#include <algorithm>

namespace Engine {

FrameLoop::FrameLoop() = default;

void FrameLoop::Step(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    _unscaledDeltaTime = realDelta;
    _unscaledTime += realDelta;
    // The cap comes before the scale: a 2 s frame at scale 0.5 advances scaled time by 1/6 s,
    // while unscaled time gets the full 2 s.
    _deltaTime = std::min(realDelta, _maximumDeltaTime) * _timeScale;
    _time += _deltaTime;
    ++_frameCount;

    if (_hooks.starts) _hooks.starts();

    // With a step of 0.02, a 0.05 s frame runs two steps and carries 0.01 over. A step of zero or
    // less runs none, as it would never use up the accumulator.
    _fixedAccumulator += _deltaTime;
    // A tiny tolerance keeps 1/60 s frames from drifting a step because of float rounding.
    while (_fixedDeltaTime > 0 && _fixedAccumulator + 1e-6f >= _fixedDeltaTime) {
        _fixedAccumulator -= _fixedDeltaTime;
        _inFixedStep = true;
        if (_hooks.fixedUpdate) _hooks.fixedUpdate();
        _everyFixedUpdate.OnNext(_frameCount);
        if (_hooks.physics) _hooks.physics();
        _inFixedStep = false;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder.
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;

    if (_hooks.input) _hooks.input();
    _everyUpdate.OnNext(_frameCount);
    if (_hooks.update) _hooks.update();
    RunRoutines();
    if (_hooks.async) _hooks.async();
    if (_hooks.tweens) _hooks.tweens(_deltaTime, _unscaledDeltaTime);
    if (_hooks.lateUpdate) _hooks.lateUpdate();
    _everyLateUpdate.OnNext(_frameCount);
    if (_hooks.endOfFrame) _hooks.endOfFrame();
    if (_hooks.render) _hooks.render();
}

void FrameLoop::SetApplicationPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    _pause.OnNext(paused);
}

void FrameLoop::SetApplicationFocus(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    _focus.OnNext(focused);
}

Rx::DisposablePtr FrameLoop::StartRoutine(std::function<bool()> step) {
    auto routine = std::make_shared<Routine>(Routine{std::move(step), true});
    _routines.push_back(routine);
    // The handle holds the routine weakly, so keeping it does not keep the step's captures alive,
    // and disposing it after the routine has ended does nothing.
    std::weak_ptr<Routine> weak = routine;
    return Rx::Disposable::Create([weak] {
        if (auto r = weak.lock()) r->alive = false;
    });
}

size_t FrameLoop::RoutineCount() const {
    return std::count_if(_routines.begin(), _routines.end(), [](auto& r) { return r->alive; });
}

void FrameLoop::RunRoutines() {
    // The count is taken first, so a routine started by a step waits for the next frame. Such a
    // start can also reallocate the vector, hence the index and the copied pointer.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        auto r = _routines[i];
        if (!r->alive) continue;
        if (!r->step()) r->alive = false;
    }
    std::erase_if(_routines, [](auto& r) { return !r->alive; });
}

}  // namespace Engine
