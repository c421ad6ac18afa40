#pragma once
#include <functional>
#include <vector>

#include "platform/core/Current.h"
#include "platform/rx/Rx.h"

namespace Engine {

// The frame loop: scaled and unscaled time, the fixed step, the frame streams and per-frame routines.
// Each frame, in order: fixed steps (as many as the accumulated time holds: FixedUpdate and the
// fixed-step stream, then trigger detection); input poll; the every-frame stream, Update, per-frame
// routines and async continuations; tween updates; LateUpdate and the after-frame stream;
// end-of-frame destruction; render. The phases are hooks that the runtime fills in.
class FrameLoop {
public:
    struct Hooks {
        std::function<void()> starts;              // components' Start before the frame's first calls
        std::function<void()> fixedUpdate;         // components' FixedUpdate
        std::function<void()> physics;             // trigger detection after each fixed step
        std::function<void()> input;               // input poll
        std::function<void()> update;              // components' Update
        std::function<void()> async;               // async continuations
        std::function<void(float, float)> tweens;  // scaled, unscaled delta
        std::function<void()> lateUpdate;          // components' LateUpdate
        std::function<void()> endOfFrame;          // destruction
        std::function<void()> render;
    };

    FrameLoop();
    Hooks& GetHooks() { return _hooks; }

    // Advances one frame by `realDelta` seconds of real time.
    void Step(float realDelta);

    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float Time() const { return _time; }
    float UnscaledTime() const { return _unscaledTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    long FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    // The frame's tick count on every frame, after every frame, and on every fixed step.
    Rx::Observable<long> EveryUpdate() const { return _everyUpdate.AsObservable(); }
    Rx::Observable<long> EveryLateUpdate() const { return _everyLateUpdate.AsObservable(); }
    Rx::Observable<long> EveryFixedUpdate() const { return _everyFixedUpdate.AsObservable(); }
    // True when the application is paused / gains focus.
    Rx::Observable<bool> OnApplicationPause() const { return _pause.AsObservable(); }
    Rx::Observable<bool> OnApplicationFocus() const { return _focus.AsObservable(); }
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    bool IsPaused() const { return _paused; }
    bool HasFocus() const { return _focused; }

    // Runs `step` once per frame in the update phase until it returns false or the handle is disposed.
    Rx::DisposablePtr StartRoutine(std::function<bool()> step);
    size_t RoutineCount() const;

private:
    void RunRoutines();

    struct Routine {
        std::function<bool()> step;
        bool alive = true;
    };

    Hooks _hooks;
    float _deltaTime = 0, _unscaledDeltaTime = 0, _time = 0, _unscaledTime = 0;
    float _fixedDeltaTime = 0.02f, _timeScale = 1.0f, _maximumDeltaTime = 1.0f / 3.0f;
    float _fixedAccumulator = 0;
    long _frameCount = 0;
    bool _inFixedStep = false;
    bool _paused = false, _focused = true;
    Rx::Subject<long> _everyUpdate, _everyLateUpdate, _everyFixedUpdate;
    Rx::Subject<bool> _pause, _focus;
    std::vector<std::shared_ptr<Routine>> _routines;
};

// Static access to the installed frame loop, in the manner of an engine's Time class.
struct Time {
    static FrameLoop& Loop() { return Current<FrameLoop>::Ref(); }
    static float deltaTime() { return Loop().DeltaTime(); }
    static float unscaledDeltaTime() { return Loop().UnscaledDeltaTime(); }
    static float time() { return Loop().Time(); }
    static float unscaledTime() { return Loop().UnscaledTime(); }
    static float fixedDeltaTime() { return Loop().FixedDeltaTime(); }
    static float timeScale() { return Loop().TimeScale(); }
    static long frameCount() { return Loop().FrameCount(); }
};

}  // namespace Engine
