/*
 * Builds the registered handlers once, keyed by the shootable class each one reports, and routes
 * hits by the run-time class of the object hit. Handled is emitted last, so a missing or throwing
 * handler means no emission.
 */
#include "game/shooting/ToothPasteShootHandlerService.h"

#include <fmt/format.h>

#include "game/shooting/IShootable.h"
#include "platform/core/Exceptions.h"

namespace Varnik {

ToothPasteShootHandlerService::ToothPasteShootHandlerService(const Engine::DI::Container& container,
                                                             const ShootHandlerRegistry& registry) {
    // Needed just while building, to name the earlier handler in the duplicate error.
    std::unordered_map<std::type_index, std::string> owners;
    for (const auto& entry : registry.Entries()) {
        // The handler must exist before its key is known, as the class is asked of the instance.
        std::unique_ptr<IShootHandler> handler = entry.create(container);
        const std::type_info& shootable = handler->ShootableType();
        const std::type_index type(shootable);
        if (auto it = owners.find(type); it != owners.end())
            throw Engine::InvalidOperationException(fmt::format(
                "Two shoot handlers for {}: {} and {}", Engine::DottedTypeName(shootable), it->second, entry.name));
        owners.emplace(type, entry.name);
        _handlers.emplace(type, std::move(handler));
    }
}

// hitData.Shootable must not be null, since it is dereferenced to find the class.
void ToothPasteShootHandlerService::Handle(const ToothPasteBullet::HitData& hitData) {
    // Exact class only: a subclass of a handled shootable has no handler of its own.
    const std::type_info& type = typeid(*hitData.Shootable);
    auto it = _handlers.find(std::type_index(type));
    if (it == _handlers.end())
        throw Engine::InvalidOperationException(
            fmt::format("Can't find shoot handler for {}", Engine::DottedTypeName(type)));
    it->second->Handle(hitData);
    Handled.OnNext(hitData);
}

}  // namespace Varnik
