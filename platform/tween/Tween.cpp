/*
 * Runs the life of a tween: delay, start, looped playback, completion and kill. A free tween is
 * advanced by Update, which goes through GotoElapsed to RenderAt; one inside a sequence ignores
 * Update and is placed by SequenceGoto. RenderAt turns elapsed seconds into a loop index and eased
 * progress for the virtual Render. Callbacks may kill the tween, so _active is tested again after
 * rendering and after onUpdate.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace Engine::Tweens {

namespace {
constexpr float EndTolerance = 1e-5f;
}  // namespace

Tween::Tween(float duration, Ease defaultEase)
    : _duration(std::max(0.0f, duration)),
      _ease(defaultEase),
      _overshoot(DefaultOvershoot(defaultEase)),
      _period(DefaultPeriod(defaultEase)) {}

// Also resets overshoot and period to the ease's defaults; custom values need the longer overload.
TweenPtr Tween::SetEase(Ease ease) { return SetEase(ease, DefaultOvershoot(ease), DefaultPeriod(ease)); }

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    _ease = ease;
    _overshoot = overshootOrAmplitude;
    _period = period;
    return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType loopType) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = loopType;
    return shared_from_this();
}

TweenPtr Tween::SetLink(GameObject& gameObject) {
    _linkLife = gameObject.LifeToken();
    return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
    _relative = relative;
    return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
    GetCallbacks().onUpdate = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
    GetCallbacks().onComplete = std::move(callback);
    return shared_from_this();
}

TweenPtr Tween::OnKill(Callback callback) {
    GetCallbacks().onKill = std::move(callback);
    return shared_from_this();
}

Tween::Callbacks& Tween::GetCallbacks() {
    if (!_callbacks) _callbacks = std::make_unique<Callbacks>();
    return *_callbacks;
}

void Tween::AddFinishListener(Callback callback) {
    if (!callback) return;
    // FireFinish runs its listeners once, so one that arrives later is called right away or it
    // would never hear of the end.
    if (_finishFired) {
        callback();
        return;
    }
    GetCallbacks().finishListeners.push_back(std::move(callback));
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return _duration;
    int loops = LoopCount();
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return _duration * static_cast<float>(loops);
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || _duration <= 0) return _elapsed;
    float local = std::fmod(_elapsed, _duration);
    // An exact loop boundary counts as the end of a loop: with _duration 2, 4 seconds gives 2 and
    // 5 seconds gives 1.
    return (local == 0 && _elapsed > 0) ? _duration : local;
}

// A missing token means no link and counts as alive.
bool Tween::LinksAlive() const { return (!_linkLife || *_linkLife) && (!_targetLife || *_targetLife); }

void Tween::EnsureStarted() {
    if (_started) return;
    _started = true;
    Startup();
}

void Tween::Update(float deltaTime) {
    if (!_active || !_playing || _inSequence) return;
    if (!LinksAlive()) {
        Kill();
        return;
    }
    if (_delayElapsed < _delay) {
        _delayElapsed += deltaTime;
        if (_delayElapsed < _delay) return;
        // Time beyond the delay goes to playback: a delay of 0.5 with 0.4 elapsed and a frame of
        // 0.2 plays 0.1 seconds.
        deltaTime = _delayElapsed - _delay;
        _delayElapsed = _delay;
    }
    EnsureStarted();
    if (!_active) return;
    GotoElapsed(_elapsed + deltaTime, false);
}

void Tween::RenderAt(float elapsed) {
    int loops = LoopCount();
    if (_duration <= 0) {
        // With no duration the final state is drawn at once; an even number of Yoyo loops ends
        // back at the start, hence 0.
        Render(_loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f, std::max(0, loops - 1));
        _renderedLoop = std::max(0, loops - 1);
        return;
    }
    int loop = static_cast<int>(std::floor(elapsed / _duration));
    float local = elapsed - static_cast<float>(loop) * _duration;
    // The very end would fall into a loop that doesn't exist: 3 loops of 2 seconds at 6 give loop
    // 3, which becomes loop 2 at its full length.
    if (loops >= 0 && loop >= loops) {
        loop = loops - 1;
        local = _duration;
    }
    auto eased = [this](float t, int loopIndex) {
        bool backwards = _loopType == LoopType::Yoyo && loopIndex % 2 == 1;
        return Evaluate(_ease, backwards ? 1 - t : t, _overshoot, _period);
    };
    // A frame that crosses into a new loop first shows the end of the one it leaves, so a
    // sequence's later steps and callbacks are not skipped.
    if (_renderedLoop >= 0 && loop > _renderedLoop) Render(eased(1, _renderedLoop), _renderedLoop);
    if (!_active) return;
    Render(eased(local / _duration, loop), loop);
    _renderedLoop = loop;
}

void Tween::GotoElapsed(float elapsed, bool forceFinish) {
    float full = Duration(true);
    // Summed float frame steps may fall a hair short of the end on the frame that reaches it.
    bool finishes = forceFinish || elapsed + EndTolerance >= full;
    if (finishes && std::isfinite(full)) elapsed = full;
    _elapsed = elapsed;
    RenderAt(elapsed);
    if (!_active) return;
    if (_callbacks) Run(_callbacks->onUpdate);
    if (!_active || !finishes || _complete) return;
    // Set before onComplete, so a Kill(true) or Complete from that callback doesn't finish the
    // tween a second time.
    _complete = true;
    if (_callbacks) Run(_callbacks->onComplete);
    FireFinish();
    Kill();
}

void Tween::Complete() {
    if (!_active || _inSequence) return;
    auto self = shared_from_this();
    if (_complete) {
        Kill();
        return;
    }
    _delayElapsed = _delay;
    EnsureStarted();
    if (!_active) return;
    // For endless loops the small step back keeps RenderAt in the playing loop: duration 2 at 5
    // seconds gives 5.999998, still loop 2, where 6 would be loop 3.
    float end = Duration(true);
    // Endless loops end with the loop that is playing.
    if (!std::isfinite(end))
        end = _duration <= 0 ? 0 : (std::floor(_elapsed / _duration) + 1) * _duration - _duration * 1e-6f;
    GotoElapsed(end, true);
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    // Callbacks may drop the last handle to this tween.
    auto self = shared_from_this();
    if (complete && !_complete && !_inSequence) {
        Complete();
        if (!_active) return;
    }
    // Cleared before the callbacks, so a nested Kill returns at once.
    _active = false;
    OnKilled();
    if (_callbacks) Run(_callbacks->onKill);
    FireFinish();
}

void Tween::FireFinish() {
    if (_finishFired) return;
    _finishFired = true;
    if (!_callbacks) return;
    // Moved out first, so the loop doesn't depend on a member that listeners could reach through
    // this tween.
    auto listeners = std::move(_callbacks->finishListeners);
    _callbacks->finishListeners.clear();
    for (auto& listener : listeners) listener();
}

float Tween::SequenceSpan() const { return _delay + Duration(true); }

void Tween::SequenceGoto(float position) {
    if (!_active) return;
    if (!LinksAlive()) {
        Kill();
        return;
    }
    // `position` counts from the item's start in the sequence. Before the delay is over an
    // unstarted tween stays untouched, while a started one has been rewound and is drawn at its
    // beginning.
    float t = position - _delay;
    if (t < 0) {
        if (!_started) return;
        t = 0;
    }
    EnsureStarted();
    if (!_active) return;
    float full = Duration(true);
    // Snapping to the exact end lets the equality test below recognise a finished step.
    if (t + EndTolerance >= full) t = full;
    // Steps that are over (or not moving) are not redrawn, so they don't fight later steps.
    if (_renderedLoop >= 0 && t == _elapsed) return;
    _elapsed = t;
    RenderAt(t);
    if (!_active) return;
    if (_callbacks) Run(_callbacks->onUpdate);
    if (!_active) return;
    if (t < full) {
        _complete = false;  // rewound by a looping sequence
        return;
    }
    if (_complete) return;
    // Unlike GotoElapsed, this doesn't kill the tween at its end, so a looping sequence can play
    // it again.
    _complete = true;
    if (_callbacks) Run(_callbacks->onComplete);
    FireFinish();
}

}  // namespace Engine::Tweens
