#include "platform/tween/TweenManager.h"

namespace Engine::Tweens {

TweenManager::TweenManager() { _tweens.reserve(256); }

// Teardown drops the tweens without running their callbacks: what they would touch is going too.
TweenManager::~TweenManager() = default;

void TweenManager::Add(TweenPtr tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (_updating) throw InvalidOperationException("TweenManager.Update can't run inside a tween callback");
    _updating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_updating};
    // Tweens created during this pass start moving next frame.
    size_t count = _tweens.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = _tweens[i].get();
        if (!tween) continue;  // left by a pass that a throwing callback cut short
        if (tween->IsActive() && !tween->IsInSequence())
            tween->Update(tween->IsUnscaled() ? unscaledDelta : scaledDelta);
        if (tween->IsActive() && !tween->IsInSequence()) {
            if (kept != i) _tweens[kept] = std::move(_tweens[i]);
            ++kept;
        } else {
            _tweens[i].reset();
        }
    }
    // Close the gap before the tweens that were added meanwhile.
    if (kept != count) {
        for (size_t i = count; i < _tweens.size(); ++i) _tweens[kept++] = std::move(_tweens[i]);
        _tweens.resize(kept);
    }
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    // Kill callbacks may create tweens; those survive (they were not there when this began).
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenPtr tween = _tweens[i];
        if (!tween || !tween->IsActive() || tween->IsInSequence()) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (auto& tween : _tweens)
        if (tween && tween->IsActive() && !tween->IsInSequence()) ++n;
    return n;
}

}  // namespace Engine::Tweens
