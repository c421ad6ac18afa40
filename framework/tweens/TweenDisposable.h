#pragma once
#include "platform/rx/Disposable.h"
#include "platform/tween/Tween.h"

namespace Oskel {

// Holds a running tween like any subscription: disposing kills it, by default where it stands.
class TweenDisposable final : public Engine::Rx::IDisposable {
public:
    TweenDisposable(Engine::Tweens::TweenPtr tween, bool complete) : _tween(std::move(tween)), _complete(complete) {}

    void Dispose() override {
        if (!_tween) return;
        auto tween = std::move(_tween);
        _tween = nullptr;
        tween->Kill(_complete);
    }

private:
    Engine::Tweens::TweenPtr _tween;
    bool _complete;
};

}  // namespace Oskel
