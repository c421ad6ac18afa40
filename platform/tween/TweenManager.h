#pragma once
#include <memory>
#include <vector>

#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/random/Random.h"
#include "platform/tween/Tween.h"

namespace Engine::Tweens {

// Drives every live tween once per frame. The runtime installs one as Current<TweenManager>;
// every tween created registers with it. Dead tweens are dropped in one compacting pass, so a
// frame costs O(live tweens) and allocates nothing once the list has grown.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Tweens set to unscaled time advance by `unscaledDelta`, the rest by `scaledDelta`.
    void Update(float scaledDelta, float unscaledDelta);
    // Kills every tween (completing each first when asked); returns how many there were.
    int KillAll(bool complete = false);
    // Tweens that are alive and driven by this manager (tweens inside sequences are not counted).
    size_t ActiveCount() const;

    void Add(TweenPtr tween);
    // Randomness for shakes, apart from the game's own random source so shakes don't shift it.
    Random& GetRandom() { return _random; }

private:
    std::vector<TweenPtr> _tweens;
    Random _random{0x7357u};
    bool _updating = false;
};

// Creates a tween and registers it with the installed manager.
template <class T, class... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
    TweenManager* manager = Current<TweenManager>::Get();
    if (!manager) throw InvalidOperationException("No TweenManager is installed");
    // Pooled: the manager walks every tween each frame, and pooled ones lie side by side.
    auto tween = std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
    manager->Add(tween);
    return tween;
}

}  // namespace Engine::Tweens
