/*
 * Stores what features declare and hands it over later: the adding methods queue callables, and
 * the const methods replay them in the order they were added. Replaying does not empty the queues,
 * so calling one twice runs its callables twice.
 */
#include "framework/installers/Features.h"

namespace Oskel {

Features& Features::Components(std::function<void(Engine::ComponentRegistry&)> add) {
    _components.push_back(std::move(add));
    return *this;
}

Features& Features::Assets(std::function<void(Engine::AssetRegistry&)> add) {
    _assets.push_back(std::move(add));
    return *this;
}

// Returning *this lets a feature chain its declarations.
Features& Features::WhenComposed(std::function<void(const Engine::DI::Container&)> step) {
    _composed.push_back(std::move(step));
    return *this;
}

void Features::RegisterComponents(Engine::ComponentRegistry& registry) const {
    for (const auto& add : _components) add(registry);
}

void Features::RegisterAssets(Engine::AssetRegistry& registry) const {
    for (const auto& add : _assets) add(registry);
}

void Features::InstallServices(Engine::DI::Container& container) const {
    for (const auto& recipe : _services) container.Add(recipe);
}

void Features::Composed(const Engine::DI::Container& container) const {
    for (const auto& step : _composed) step(container);
}

}  // namespace Oskel
