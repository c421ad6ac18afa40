#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/di/Container.h"
#include "platform/scene/TypeRegistry.h"

namespace Oskel {

// What the game's features bring, each declaring its own part in one Install function: the
// component and asset types data files name, the services the container makes (with the
// services they need), and entries in lists the features share (a handler per shootable class,
// a check a loaded level must pass). The game's composition root is the list of its features.
class Features {
public:
    Features() = default;
    Features(const Features&) = delete;
    Features& operator=(const Features&) = delete;
    Features(Features&&) = default;

    // Types registered when the program starts.
    Features& Components(std::function<void(Engine::ComponentRegistry&)> add);
    Features& Assets(std::function<void(Engine::AssetRegistry&)> add);

    // A service made by the container when the scene composes: `Service<T, Interfaces...>()`
    // then `.Needs<A, B>()` (T(A&, B&)) or `.Make<A, B>(factory)`; see Engine::DI::RecipeBuilder.
    template <class T, class... As>
    Engine::DI::RecipeBuilder<T, As...> Service() {
        return Engine::DI::RecipeBuilder<T, As...>(
            [this](Engine::DI::Recipe recipe) { _services.push_back(std::move(recipe)); });
    }

    // A shared list of type L (made on first use): one feature defines it, any feature adds to it.
    template <class L>
    L& List() {
        auto& slot = _lists[std::type_index(typeid(L))];
        if (!slot) slot = std::make_shared<L>();
        return *std::static_pointer_cast<L>(slot);
    }
    // The list if some feature has added to it, else an empty one.
    template <class L>
    const L& List() const {
        static const L empty;
        auto it = _lists.find(std::type_index(typeid(L)));
        return it == _lists.end() ? empty : *std::static_pointer_cast<L>(it->second);
    }

    // Runs once every service is made, before the scene's components receive theirs.
    Features& WhenComposed(std::function<void(const Engine::DI::Container&)> step);

    void RegisterComponents(Engine::ComponentRegistry& registry) const;
    void RegisterAssets(Engine::AssetRegistry& registry) const;
    // Declares every feature's services in the container, in the features' order.
    void InstallServices(Engine::DI::Container& container) const;
    void Composed(const Engine::DI::Container& container) const;

private:
    std::vector<std::function<void(Engine::ComponentRegistry&)>> _components;
    std::vector<std::function<void(Engine::AssetRegistry&)>> _assets;
    std::vector<Engine::DI::Recipe> _services;
    std::vector<std::function<void(const Engine::DI::Container&)>> _composed;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _lists;
};

}  // namespace Oskel
