#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"

namespace Engine::Tweens {

class Tween;
class Sequence;
class TweenManager;
using TweenPtr = std::shared_ptr<Tween>;

// One running animation. Created by the shortcut functions (DOMove, To, ...) or as a Sequence;
// creation registers it with the installed TweenManager, which drives it until it completes or is
// killed. A completed tween is killed at once. Handles stay valid after that and read inactive.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Fluent set-up; each returns the tween itself.
    TweenPtr SetEase(Ease ease);
    // With explicit parameters: overshoot (Back), amplitude (Elastic) or flash count (Flash); period.
    TweenPtr SetEase(Ease ease, float overshootOrAmplitude, float period);
    TweenPtr SetDelay(float seconds);
    // loops -1 repeats forever.
    TweenPtr SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Killed as soon as the object is destroyed.
    TweenPtr SetLink(GameObject& gameObject);
    TweenPtr SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value.
    TweenPtr SetRelative(bool relative = true);
    TweenPtr OnUpdate(Callback callback);
    TweenPtr OnComplete(Callback callback);
    TweenPtr OnKill(Callback callback);

    // Stops the tween for good; with complete, it first jumps to its end (OnComplete runs).
    // Harmless on a tween that is already dead.
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete and kills the tween.
    void Complete();
    void Pause() { _playing = false; }
    void Play() { _playing = true; }

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsUnscaled() const { return _unscaled; }
    bool IsInSequence() const { return _inSequence; }
    Ease GetEase() const { return _ease; }
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    // One loop's length, or all loops (infinite for endless loops); the delay is not included.
    float Duration(bool includeLoops = true) const;
    // Time played since the delay ended, over all loops.
    float Elapsed(bool includeLoops = true) const;

    // Runs once when the tween completes or is killed, whichever comes first (awaiters use this).
    void AddFinishListener(Callback callback);

    // Advances a top-level tween by its share of the frame; the manager calls this.
    void Update(float deltaTime);

protected:
    Tween(float duration, Ease defaultEase);

    // Captures the start values; called once, when the tween first plays after its delay.
    virtual void Startup() {}
    // Shows the state at eased progress `t` (0 start, 1 end) of loop `loopIndex`.
    virtual void Render(float t, int loopIndex) = 0;
    virtual void OnKilled() {}
    // The animated object: once it is destroyed the tween is killed and never touches it.
    void SetTarget(const Object& target) { _targetLife = target.LifeToken(); }

    bool IsRelative() const { return _relative; }
    LoopType GetLoopType() const { return _loopType; }
    void SetDuration(float duration) { _duration = duration; }

private:
    friend class Sequence;
    friend class TweenManager;

    bool LinksAlive() const;
    void EnsureStarted();
    // Shows the state at `elapsed` (delay excluded); completes when the end is reached.
    void GotoElapsed(float elapsed, bool forceFinish);
    void RenderAt(float elapsed);
    void FireFinish();
    // Driven by a sequence: `position` counts from the tween's place there, delay included.
    void SequenceGoto(float position);
    // Length inside a sequence: delay plus every loop (endless loops count as one).
    float SequenceSpan() const;
    // Inside a sequence endless loops count as one.
    int LoopCount() const { return _inSequence && _loops < 0 ? 1 : _loops; }

    // Rarely set, so kept out of line: the manager walks every tween each frame, and small
    // tweens keep that walk on few cache lines.
    struct Callbacks {
        Callback onUpdate, onComplete, onKill;
        std::vector<Callback> finishListeners;
    };
    Callbacks& GetCallbacks();
    static void Run(const Callback& callback) {
        if (callback) callback();
    }

    // What a frame reads comes first.
    float _duration;
    float _delay = 0;
    float _delayElapsed = 0;
    float _elapsed = 0;
    int _loops = 1;
    int _renderedLoop = -1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease;
    float _overshoot;
    float _period;
    bool _unscaled = false;
    bool _relative = false;
    bool _started = false;
    bool _playing = true;
    bool _active = true;
    bool _complete = false;
    bool _finishFired = false;
    bool _inSequence = false;
    // Life tokens of the linked object and of the animated target (empty: none).
    std::shared_ptr<bool> _linkLife;
    std::shared_ptr<bool> _targetLife;
    std::unique_ptr<Callbacks> _callbacks;
};

}  // namespace Engine::Tweens
