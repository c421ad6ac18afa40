#pragma once
#include <functional>
#include <memory>

#include "platform/rx/Disposable.h"

namespace Varnik {

// Runs a callback on an object whenever it is disposed (every time, not just the first), so a
// composite can stop an effect each time it is cleared.
template <class T>
class CallbackDispsoable final : public Engine::Rx::IDisposable {
public:
    CallbackDispsoable(T object, std::function<void(T)> callback)
        : _object(std::move(object)), _callback(std::move(callback)) {}

    void Dispose() override {
        if (_callback) _callback(_object);
    }

private:
    T _object;
    std::function<void(T)> _callback;
};

struct DisposableExtensions {
    template <class T>
    static std::shared_ptr<CallbackDispsoable<T>> ToDisposable(T obj, std::function<void(T)> onDispose) {
        return std::make_shared<CallbackDispsoable<T>>(std::move(obj), std::move(onDispose));
    }
};

}  // namespace Varnik
