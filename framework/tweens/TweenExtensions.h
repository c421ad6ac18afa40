#pragma once
#include <memory>

#include "framework/tweens/TweenDisposable.h"
#include "platform/rx/Disposable.h"

namespace Oskel {

// Ties tweens to an owner's composite, so clearing the composite kills them (not completing
// them unless asked). AddTo hands the tween back for further set-up.
struct TweenExtensions {
    static Engine::Rx::DisposablePtr ToDisposable(Engine::Tweens::TweenPtr tween, bool complete = false) {
        return std::make_shared<TweenDisposable>(std::move(tween), complete);
    }

    template <class T>
    static std::shared_ptr<T> AddTo(std::shared_ptr<T> tween, Engine::Rx::CompositeDisposable& composite,
                                    bool complete = false) {
        composite.Add(ToDisposable(tween, complete));
        return tween;
    }

    template <class T>
    static std::shared_ptr<T> AddTo(std::shared_ptr<T> tween, Engine::Rx::ICollectionOfDisposables& container,
                                    bool complete = false) {
        container.Add(ToDisposable(tween, complete));
        return tween;
    }
};

}  // namespace Oskel
