/*
 * Delivers values by calling subscribers directly. ObserverList holds the callbacks; disposing one
 * only marks its entry dead, and erasing waits until no emission is running, so callbacks may
 * subscribe or dispose while a value goes out. Observable holds just a subscribe function, and
 * each operator wraps it in a new one, so the source is not touched until someone subscribes.
 * Values then pass down through the wrapped callbacks, while the source's disposable is handed
 * back as the handle for the whole chain.
 */
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"

namespace Engine::Rx {

template <class T>
using Observer = std::function<void(const T&)>;

// Push stream interface. Subscribers run synchronously, in subscription order.
template <class T>
class IObservable {
public:
    virtual ~IObservable() = default;
    virtual DisposablePtr Subscribe(Observer<T> onNext) = 0;
};

namespace detail {

// Subscriber list shared by subjects; safe to subscribe or dispose from inside a callback.
template <class T>
class ObserverList : public std::enable_shared_from_this<ObserverList<T>> {
public:
    struct Entry {
        Observer<T> fn;
        bool alive = true;
    };

    // The list must be owned by a shared_ptr, or shared_from_this throws. The returned handle
    // holds weak pointers only, so keeping it extends the life of neither the list nor the
    // callback, and disposing it after they are gone does nothing.
    DisposablePtr Add(Observer<T> fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        _entries.push_back(entry);
        std::weak_ptr<ObserverList> weakSelf = this->shared_from_this();
        std::weak_ptr<Entry> weakEntry = entry;
        return Disposable::Create([weakSelf, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->alive = false;
            if (auto self = weakSelf.lock()) self->_dirty = true;
        });
    }

    void Emit(const T& value) {
        // Snapshot: subscribers added during emission wait for the next value.
        const size_t count = _entries.size();
        // A depth counter rather than a flag, since a callback may emit again. Only the outermost
        // call compacts; erasing earlier would shift the indices of the loops still running.
        ++_emitting;
        for (size_t i = 0; i < count && i < _entries.size(); ++i) {
            // Copied because a callback that subscribes can reallocate the vector while this entry
            // is in use.
            auto entry = _entries[i];
            if (entry->alive) entry->fn(value);
        }
        --_emitting;
        if (_emitting == 0 && _dirty) Compact();
    }

    void Clear() {
        // During an emission this also stops the subscribers not yet reached from getting the
        // current value.
        for (auto& e : _entries) e->alive = false;
        _dirty = true;
        if (_emitting == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        // Dead entries can linger until the next compaction, so the vector's size would be too
        // high.
        for (auto& e : _entries) n += e->alive ? 1 : 0;
        return n;
    }

private:
    void Compact() {
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
        _dirty = false;
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    int _emitting = 0;
    bool _dirty = false;
};

}  // namespace detail

// A value-type stream: any subscribe function, with operators.
template <class T>
class Observable final : public IObservable<T> {
public:
    using SubscribeFn = std::function<DisposablePtr(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : _subscribe(std::move(fn)) {}

    DisposablePtr Subscribe(Observer<T> onNext) override {
        // A default-constructed stream has no source: it never emits, and the caller still gets a
        // disposable it can call.
        if (!_subscribe) return Disposable::Empty();
        return _subscribe(std::move(onNext));
    }

    Observable<T> Where(std::function<bool(const T&)> predicate) const {
        auto source = _subscribe;
        return Observable<T>([source, predicate](Observer<T> next) {
            return source([predicate, next](const T& v) {
                if (predicate(v)) next(v);
            });
        });
    }

    template <class F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        auto source = _subscribe;
        return Observable<U>([source, selector](Observer<U> next) {
            return source([selector, next](const T& v) { next(selector(v)); });
        });
    }

    // Emits the first value only, then drops the subscription.
    Observable<T> Take(int count) const {
        auto source = _subscribe;
        return Observable<T>([source, count](Observer<T> next) {
            // Created per subscription, so each subscriber gets its own `count` values. Take(2) on
            // a source that replays its current value passes the replay and one later value.
            auto left = std::make_shared<int>(count);
            auto holder = std::make_shared<DisposablePtr>();
            auto sub = source([left, next, holder](const T& v) {
                if (*left <= 0) return;
                // Counted down before the call, so a subscriber that triggers another emission
                // cannot receive more than `count`.
                --*left;
                next(v);
                if (*left <= 0 && *holder) (*holder)->Dispose();
            });
            *holder = sub;
            // A source that emits while being subscribed can use up the count before holder is
            // filled, so the callback had nothing to dispose. This also ends a subscription with a
            // count of 0 at once.
            if (*left <= 0) sub->Dispose();
            return sub;
        });
    }

    Observable<T> Skip(int count) const {
        auto source = _subscribe;
        return Observable<T>([source, count](Observer<T> next) {
            // Each subscription skips its own values; Skip(1) on a replaying source drops the
            // replay and leaves the later values.
            auto left = std::make_shared<int>(count);
            return source([left, next](const T& v) {
                if (*left > 0) {
                    --*left;
                    return;
                }
                next(v);
            });
        });
    }

private:
    SubscribeFn _subscribe;
};

// Any IObservable seen as a value stream (the source must outlive the subscriptions' use).
template <class T>
Observable<T> AsObservable(IObservable<T>& source) {
    IObservable<T>* src = &source;
    return Observable<T>([src](Observer<T> next) { return src->Subscribe(std::move(next)); });
}

}  // namespace Engine::Rx
