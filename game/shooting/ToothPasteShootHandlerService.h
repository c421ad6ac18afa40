#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "game/shooting/IShootHandler.h"
#include "platform/core/TypeName.h"
#include "platform/di/Container.h"

namespace Varnik {

// The shoot handler classes the service builds, each with the way to build it from the
// composition root's services. Each feature adds the handlers of its own shootable classes to
// the game's list (its Install: `features.List<ShootHandlerRegistry>().Add<...>()`).
class ShootHandlerRegistry {
public:
    using Create = std::function<std::unique_ptr<IShootHandler>(const Engine::DI::Container&)>;
    struct Entry {
        std::string name;  // the class, for messages
        Create create;
    };

    ShootHandlerRegistry& Add(std::string name, Create create) {
        _entries.push_back({std::move(name), std::move(create)});
        return *this;
    }
    // T constructed from the container's instances of Deps, in that order.
    template <class T, class... Deps>
    ShootHandlerRegistry& Add() {
        return Add(Engine::ShortTypeName(typeid(T)), [](const Engine::DI::Container& container) {
            return std::unique_ptr<IShootHandler>(std::make_unique<T>(container.template Resolve<Deps>()...));
        });
    }

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

// Routes a bullet hit to the handler of the exact class hit. The handlers belong to the service;
// they are not bound in the container.
class ToothPasteShootHandlerService {
public:
    // Fails when two handlers take the same shootable class, which stops the composition.
    ToothPasteShootHandlerService(const Engine::DI::Container& container, const ShootHandlerRegistry& registry);

    // Throws InvalidOperationException when no handler takes the shootable's class.
    void Handle(const ToothPasteBullet::HitData& hitData);

    // Every hit, after its handler has dealt with it (sounds and effects follow it).
    Engine::Rx::Subject<ToothPasteBullet::HitData> Handled;

private:
    std::unordered_map<std::type_index, std::unique_ptr<IShootHandler>> _handlers;
};

}  // namespace Varnik
