#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Engine::DI {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class IDisposableService {
public:
    virtual ~IDisposableService() = default;
    virtual void Dispose() = 0;
};

// The composition root's registry: single instances bound under their own type and the
// interfaces they are asked for by. It creates nothing by itself; the composition code
// constructs services in its fixed order and passes dependencies in, resolving them here.
class Container {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container() { DisposeAll(); }

    // Takes ownership and binds the object under T and each of `As...`; returns the object.
    template <class T, class... As>
    T& BindOwned(std::unique_ptr<T> object) {
        T* raw = object.get();
        _owned.push_back(std::shared_ptr<void>(std::move(object)));
        Bind<T, As...>(*raw);
        return *raw;
    }

    // Binds an object that lives elsewhere (a scene component, a loaded asset).
    template <class T, class... As>
    T& Bind(T& object) {
        BindOne<T>(&object);
        (BindOne<As>(static_cast<As*>(&object)), ...);
        if constexpr (std::is_base_of_v<IInitializable, T>) _initializables.push_back(&object);
        if constexpr (std::is_base_of_v<IDisposableService, T>) _disposables.push_back(&object);
        return object;
    }

    template <class T>
    T& Resolve() const {
        auto it = _bindings.find(std::type_index(typeid(T)));
        if (it == _bindings.end())
            throw InvalidOperationException(std::string("Unable to resolve type ") + DottedTypeName(typeid(T)));
        return *std::any_cast<T*>(it->second);
    }
    template <class T>
    T* TryResolve() const {
        auto it = _bindings.find(std::type_index(typeid(T)));
        return it == _bindings.end() ? nullptr : std::any_cast<T*>(it->second);
    }
    template <class T>
    bool Has() const {
        return _bindings.count(std::type_index(typeid(T))) != 0;
    }

    // Initialises the initialisable services once, in binding order.
    void InitializeAll() {
        for (size_t i = 0; i < _initializables.size(); ++i) _initializables[i]->Initialize();
    }
    // Disposes the disposable services once, in binding order.
    void DisposeAll() {
        auto list = std::move(_disposables);
        _disposables.clear();
        for (auto* d : list) d->Dispose();
    }
    // Frees what the container owns, last bound first.
    void Release() {
        DisposeAll();
        while (!_owned.empty()) _owned.pop_back();
        _bindings.clear();
        _initializables.clear();
    }

private:
    template <class T>
    void BindOne(T* object) {
        auto key = std::type_index(typeid(T));
        if (_bindings.count(key))
            throw InvalidOperationException(std::string("Type bound twice: ") + DottedTypeName(typeid(T)));
        _bindings.emplace(key, std::any(object));
    }

    std::unordered_map<std::type_index, std::any> _bindings;
    std::vector<std::shared_ptr<void>> _owned;
    std::vector<IInitializable*> _initializables;
    std::vector<IDisposableService*> _disposables;
};

}  // namespace Engine::DI
