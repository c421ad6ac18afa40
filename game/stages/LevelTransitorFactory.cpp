#include "game/stages/LevelTransitorFactory.h"

#include <fmt/format.h>

#include "platform/core/Exceptions.h"

namespace Varnik {

LevelTransitorFactory::LevelTransitorFactory(const Engine::DI::Container& container,
                                             const LevelTransitorRegistry& registry) {
    std::map<LevelStageType, std::string> owners;
    for (const auto& entry : registry.Entries()) {
        std::unique_ptr<ILevelStageTransitor> transitor = entry.create(container);
        const LevelStageType type = transitor->StageType();
        if (auto it = owners.find(type); it != owners.end())
            throw Engine::InvalidOperationException(fmt::format("Two transitors for stage type {}: {} and {}",
                                                                ToString(type), it->second, entry.name));
        owners.emplace(type, entry.name);
        _transitions.emplace(type, std::move(transitor));
    }
}

ILevelStageTransitor& LevelTransitorFactory::GetTransitor(LevelStageType stageType) const {
    auto it = _transitions.find(stageType);
    if (it == _transitions.end())
        throw Engine::InvalidOperationException(
            fmt::format("Can't find transitor for stage type: {}", ToString(stageType)));
    return *it->second;
}

}  // namespace Varnik
