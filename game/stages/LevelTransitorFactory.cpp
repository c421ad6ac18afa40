/*
 * Builds the stage transitors once, on the first Build or look-up, and keeps them in a map by
 * stage kind. Registered classes go in first, then the registry's fallback, if set, fills the
 * kinds still without one.
 */
#include "game/stages/LevelTransitorFactory.h"

#include <fmt/format.h>

#include "platform/core/Exceptions.h"

namespace Varnik {

void LevelTransitorFactory::Build() {
    if (_built) return;
    _built = true;
    // Remembers which class reported each kind, so a clash can name both.
    std::map<LevelStageType, std::string> owners;
    for (const auto& entry : _registry.Entries()) {
        std::unique_ptr<ILevelStageTransitor> transitor = entry.create(_container);
        const LevelStageType type = transitor->StageType();
        if (auto it = owners.find(type); it != owners.end())
            throw Engine::InvalidOperationException(
                fmt::format("Two transitors for stage type {}: {} and {}", ToString(type), it->second, entry.name));
        owners.emplace(type, entry.name);
        _transitions.emplace(type, std::move(transitor));
    }
    if (!_registry.OtherKinds()) return;
    // Runs after the entries, so a kind with a class of its own keeps it.
    for (const StageKind& kind : StageKinds())
        if (!_transitions.count(kind.type))
            _transitions.emplace(kind.type, _registry.OtherKinds()(_container, kind.type));
}

ILevelStageTransitor& LevelTransitorFactory::GetTransitor(LevelStageType stageType) {
    Build();
    auto it = _transitions.find(stageType);
    if (it == _transitions.end())
        throw Engine::InvalidOperationException(
            fmt::format("Can't find transitor for stage type: {}", ToString(stageType)));
    return *it->second;
}

}  // namespace Varnik
