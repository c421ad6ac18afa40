/*
 * Finds the level's stages once, then steps through that kept list by pointer identity, throwing
 * where there is no stage to return.
 */
#include "game/level/LevelStagesContainer.h"

#include "game/level/LevelStage.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

#include <fmt/format.h>


namespace Varnik {

const std::vector<LevelStage*>& LevelStagesContainer::Stages() {
    // An empty result also counts as read, so a level without stages isn't searched again.
    if (!_stages) _stages = GetGameObject().GetComponentsInChildren<LevelStage>();
    return *_stages;
}

LevelStage* LevelStagesContainer::FirstStage() {
    auto& stages = Stages();
    if (stages.empty()) throw Engine::InvalidOperationException("Can't find first stage in level stages");
    return stages.front();
}

LevelStage* LevelStagesContainer::NextStage(const LevelStage* stage) {
    auto& stages = Stages();
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i] != stage) continue;
        // Checked before the read below: with three stages, index 2 throws instead of reading
        // index 3.
        if (i + 1 == stages.size()) throw Engine::InvalidOperationException("Can't find next stage for last stage");
        return stages[i + 1];
    }
    throw Engine::InvalidOperationException("Can't find stage in level stages");
}

}  // namespace Varnik
