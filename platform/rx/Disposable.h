#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Engine::Rx {

// Empty payload for streams that only signal.
struct Unit {
    bool operator==(const Unit&) const = default;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

// Runs an action once, on the first Dispose.
class Disposable final : public IDisposable {
public:
    explicit Disposable(std::function<void()> action) : _action(std::move(action)) {}
    void Dispose() override {
        if (!_action) return;
        auto action = std::move(_action);
        _action = nullptr;
        action();
    }
    bool IsDisposed() const { return !_action; }

    static DisposablePtr Create(std::function<void()> action) {
        return std::make_shared<Disposable>(std::move(action));
    }
    static DisposablePtr Empty() { return std::make_shared<Disposable>(nullptr); }

private:
    std::function<void()> _action;
};

// What a state or an owner hands out when others may only add to it.
class ICollectionOfDisposables {
public:
    virtual ~ICollectionOfDisposables() = default;
    virtual void Add(DisposablePtr item) = 0;
};

// Add: keeps the item (or disposes it at once when this is disposed).
// Clear: disposes and removes the contents, stays usable.
// Dispose: disposes the contents; anything added later is disposed at once.
class CompositeDisposable final : public IDisposable, public ICollectionOfDisposables {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() override = default;

    void Add(DisposablePtr item) override {
        if (!item) return;
        if (_disposed) {
            item->Dispose();
            return;
        }
        _items.push_back(std::move(item));
    }

    bool Remove(const DisposablePtr& item) {
        for (auto it = _items.begin(); it != _items.end(); ++it) {
            if (*it == item) {
                auto keep = *it;
                _items.erase(it);
                keep->Dispose();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        // Items may add to or clear this composite while being disposed.
        auto items = std::move(_items);
        _items.clear();
        for (auto& item : items) item->Dispose();
    }

    void Dispose() override {
        if (_disposed) return;
        _disposed = true;
        Clear();
    }

    bool IsDisposed() const { return _disposed; }
    size_t Count() const { return _items.size(); }

private:
    std::vector<DisposablePtr> _items;
    bool _disposed = false;
};

// Holds one disposable at a time; assigning disposes the previous one.
class SerialDisposable final : public IDisposable {
public:
    void Set(DisposablePtr item) {
        if (_disposed) {
            if (item) item->Dispose();
            return;
        }
        auto old = std::move(_current);
        _current = std::move(item);
        if (old) old->Dispose();
    }
    void Dispose() override {
        _disposed = true;
        auto old = std::move(_current);
        _current = nullptr;
        if (old) old->Dispose();
    }
    bool HasValue() const { return _current != nullptr; }

private:
    DisposablePtr _current;
    bool _disposed = false;
};

inline void AddTo(const DisposablePtr& d, ICollectionOfDisposables& c) { c.Add(d); }

}  // namespace Engine::Rx
