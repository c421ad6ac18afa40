#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/stages/ILevelStageTransitor.h"
#include "platform/core/TypeName.h"
#include "platform/di/Container.h"

namespace Varnik {

// The transitor classes the factory builds, each with the way to build it from the composition
// root's services, and the transitor of every other stage kind (StageKinds): a new kind needs an
// entry here only when it has a class of its own.
class LevelTransitorRegistry {
public:
    using Create = std::function<std::unique_ptr<ILevelStageTransitor>(const Engine::DI::Container&)>;
    using CreateFor =
        std::function<std::unique_ptr<ILevelStageTransitor>(const Engine::DI::Container&, LevelStageType)>;
    struct Entry {
        std::string name;  // the class, for messages
        Create create;
    };

    LevelTransitorRegistry& Add(std::string name, Create create) {
        _entries.push_back({std::move(name), std::move(create)});
        return *this;
    }
    // T constructed from the container's instances of Deps, in that order.
    template <class T, class... Deps>
    LevelTransitorRegistry& Add() {
        return Add(Engine::ShortTypeName(typeid(T)), [](const Engine::DI::Container& container) {
            return std::unique_ptr<ILevelStageTransitor>(std::make_unique<T>(container.template Resolve<Deps>()...));
        });
    }

    // What the kinds no entry reports get.
    LevelTransitorRegistry& ForOtherKinds(CreateFor create) {
        _otherKinds = std::move(create);
        return *this;
    }
    // T constructed from the kind and the container's instances of Deps, in that order.
    template <class T, class... Deps>
    LevelTransitorRegistry& ForOtherKinds() {
        return ForOtherKinds([](const Engine::DI::Container& container, LevelStageType kind) {
            return std::unique_ptr<ILevelStageTransitor>(
                std::make_unique<T>(kind, container.template Resolve<Deps>()...));
        });
    }

    const std::vector<Entry>& Entries() const { return _entries; }
    const CreateFor& OtherKinds() const { return _otherKinds; }

private:
    std::vector<Entry> _entries;
    CreateFor _otherKinds;
};

// The game's own transitors (one per stage kind).
const LevelTransitorRegistry& GameLevelTransitors();

// Builds one transitor of every registered class and finds them by the stage kind they leave.
// The transitors belong to the factory; they are not bound in the container.
// They are built once every service is bound (the composition calls Build; the first look-up
// does it otherwise), since they use services of any feature.
class LevelTransitorFactory {
public:
    explicit LevelTransitorFactory(const Engine::DI::Container& container,
                                   const LevelTransitorRegistry& registry = GameLevelTransitors())
        : _container(container), _registry(registry) {}

    // Fails when two classes report the same kind, which stops the composition.
    void Build();
    ILevelStageTransitor& GetTransitor(LevelStageType stageType);

private:
    const Engine::DI::Container& _container;
    LevelTransitorRegistry _registry;
    bool _built = false;
    std::map<LevelStageType, std::unique_ptr<ILevelStageTransitor>> _transitions;
};

}  // namespace Varnik
