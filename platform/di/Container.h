#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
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

class Container;

// A bundle of services taken as one constructor argument, for a service that needs many:
// `explicit Flow(Uses<Storage, Levels> uses)` and `_uses.Get<Levels>()`. Declared as a need,
// it stands for each of its types.
template <class... Ts>
class Uses {
public:
    explicit Uses(const Container& container);
    template <class T>
    T& Get() const {
        return *std::get<T*>(_services);
    }

private:
    std::tuple<Ts*...> _services;
};

// How to make one service: the types it is bound under (its own first), the types it needs,
// and the call that constructs and binds it once those are there.
struct Recipe {
    std::string name;
    std::vector<std::type_index> provides;
    std::vector<const std::type_info*> needs;
    std::function<void(Container&)> make;
};

namespace Detail {
template <class T>
struct NeedKeys {
    static void Add(std::vector<const std::type_info*>& keys) { keys.push_back(&typeid(T)); }
};
template <class... Ts>
struct NeedKeys<Uses<Ts...>> {
    static void Add(std::vector<const std::type_info*>& keys) { (keys.push_back(&typeid(Ts)), ...); }
};
template <class T>
struct Fetch {
    static T& From(const Container& c);
};
template <class... Ts>
struct Fetch<Uses<Ts...>> {
    static Uses<Ts...> From(const Container& c) { return Uses<Ts...>(c); }
};
// A service that looks up others later (a registry of handlers) may take the container itself.
template <>
struct NeedKeys<Container> {
    static void Add(std::vector<const std::type_info*>&) {}
};
template <>
struct Fetch<Container> {
    static const Container& From(const Container& c) { return c; }
};
}  // namespace Detail

// Declares a service bound under T and `As...`, made from the instances of the `Needs` given.
// `Needs<A, B>()` constructs T(A&, B&); `Make<A, B>(f)` calls f(A&, B&) for the unique_ptr<T>.
// The recipe reaches the container when the declaration ends (the builder's destructor), so
// `Declare<T>(sink);` alone declares a service made by T's default constructor.
template <class T, class... As>
class RecipeBuilder {
public:
    using Sink = std::function<void(Recipe)>;
    explicit RecipeBuilder(Sink sink) : _sink(std::move(sink)) {}
    RecipeBuilder(const RecipeBuilder&) = delete;
    RecipeBuilder& operator=(const RecipeBuilder&) = delete;
    ~RecipeBuilder() noexcept(false) {
        if (_given) return;
        if constexpr (std::is_default_constructible_v<T>)
            Make<>([] { return std::make_unique<T>(); });
        else
            throw InvalidOperationException("Declared without what it needs: " + DottedTypeName(typeid(T)));
    }

    template <class... Deps>
    void Needs() {
        Make<Deps...>([](auto&&... deps) { return std::make_unique<T>(std::forward<decltype(deps)>(deps)...); });
    }

    template <class... Deps, class F>
    void Make(F factory);

private:
    Sink _sink;
    bool _given = false;
};

// The composition root's registry: single instances bound under their own type and the
// interfaces they are asked for by. Objects made elsewhere are bound as they are (Bind,
// BindOwned); services declared by recipe (Add) are made by the container, each after the
// services it needs, when first asked for or at Build, whichever comes first. Initialisation
// follows the order the services came to be: a service is initialised after those it needs.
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

    // Declares a service to be made by the container (see RecipeBuilder).
    template <class T, class... As>
    RecipeBuilder<T, As...> Add() {
        return RecipeBuilder<T, As...>([this](Recipe recipe) { Add(std::move(recipe)); });
    }
    void Add(Recipe recipe);

    // Makes every declared service not made yet, in declaration order, each after what it needs.
    // Stops with one line naming the services when some need each other in a cycle, or naming
    // the service and the type when a need is neither bound nor declared.
    void Build() const;

    template <class T>
    T& Resolve() const {
        auto* found = Find(typeid(T));
        if (!found) throw InvalidOperationException(std::string("Unable to resolve type ") + DottedTypeName(typeid(T)));
        return *std::any_cast<T*>(*found);
    }
    template <class T>
    T* TryResolve() const {
        auto* found = Find(typeid(T));
        return found ? std::any_cast<T*>(*found) : nullptr;
    }
    template <class T>
    bool Has() const {
        return _bindings.count(std::type_index(typeid(T))) != 0 || _declared.count(std::type_index(typeid(T))) != 0;
    }

    // Initialises the initialisable services once, in the order they were bound.
    void InitializeAll() {
        Build();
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
        _recipes.clear();
        _declared.clear();
        _progress.clear();
        _making.clear();
    }

private:
    template <class T>
    void BindOne(T* object) {
        auto key = std::type_index(typeid(T));
        if (_bindings.count(key) || _declared.count(key))
            throw InvalidOperationException(std::string("Type bound twice: ") + DottedTypeName(typeid(T)));
        _bindings.emplace(key, std::any(object));
    }

    const std::any* Find(std::type_index key) const;
    void Make(size_t recipe) const;

    enum class Progress { Waiting, Making, Made };

    std::unordered_map<std::type_index, std::any> _bindings;
    std::vector<std::shared_ptr<void>> _owned;
    std::vector<IInitializable*> _initializables;
    std::vector<IDisposableService*> _disposables;
    // Declared services: the recipes in declaration order, and for each type bound by one, its index.
    std::vector<Recipe> _recipes;
    std::unordered_map<std::type_index, size_t> _declared;
    // Making is lazy and may start from a const look-up: it only ever turns a declaration into
    // the binding it promised.
    mutable std::vector<Progress> _progress;
    mutable std::vector<size_t> _making;
};

template <class... Ts>
Uses<Ts...>::Uses(const Container& container) : _services(&container.Resolve<Ts>()...) {}

template <class T>
T& Detail::Fetch<T>::From(const Container& c) {
    return c.Resolve<T>();
}

template <class T, class... As>
template <class... Deps, class F>
void RecipeBuilder<T, As...>::Make(F factory) {
    _given = true;
    Recipe recipe;
    recipe.name = DottedTypeName(typeid(T));
    recipe.provides.emplace_back(typeid(T));
    (recipe.provides.emplace_back(typeid(As)), ...);
    (Detail::NeedKeys<Deps>::Add(recipe.needs), ...);
    recipe.make = [factory = std::move(factory)](Container& c) {
        c.BindOwned<T, As...>(std::unique_ptr<T>(factory(Detail::Fetch<Deps>::From(c)...)));
    };
    _sink(std::move(recipe));
}

}  // namespace Engine::DI
