/*
 * Collects the LevelStage components under this object on first use and keeps that list for every
 * later call, so stages added afterwards are not seen. The first and next stage are answers by
 * position in the list. The same order lets a level check compare each shooting stage with the one
 * that follows it.
 */
#include "game/stages/LevelStagesContainer.h"

#include "game/stages/LevelStage.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

#include <fmt/format.h>

#include "game/shooting/ToothBrushProps.h"
#include "game/toothpaste/ToothPasteProps.h"

namespace Varnik {

// Returns a message for the first shooting stage that falls short, or an empty string. With 3
// brushes and 2 strips in the following stage it reports; a last stage counts as having 0 strips,
// so a single brush there is enough.
std::string LevelStagesContainer::MissingPiece() {
    auto& stages = Stages();
    for (size_t i = 0; i < stages.size(); ++i) {
        auto type = stages[i]->Type();
        if (type != LevelStageType::Shoot && type != LevelStageType::FinalShoot) continue;
        size_t brushes = stages[i]->GetGameObject().GetComponentsInChildren<ToothBrushProps>(true).size();
        if (brushes == 0) continue;
        size_t strips = i + 1 < stages.size()
                            ? stages[i + 1]->GetGameObject().GetComponentsInChildren<ToothPasteProps>(true).size()
                            : 0;
        if (strips < brushes)
            return fmt::format("stage {} has {} toothbrushes but the stage after it has {} paste strips to pour them into",
                               stages[i]->GetGameObject().Name(), brushes, strips);
    }
    return {};
}


const std::vector<LevelStage*>& LevelStagesContainer::Stages() {
    if (!_stages) _stages = GetGameObject().GetComponentsInChildren<LevelStage>();
    return *_stages;
}

LevelStage* LevelStagesContainer::FirstStage() {
    auto& stages = Stages();
    if (stages.empty()) throw Engine::InvalidOperationException("Can't find first stage in level stages");
    return stages.front();
}

// Matches by pointer. A stage outside the list, null included, throws, and so does the last one.
LevelStage* LevelStagesContainer::NextStage(const LevelStage* stage) {
    auto& stages = Stages();
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i] != stage) continue;
        if (i + 1 == stages.size()) throw Engine::InvalidOperationException("Can't find next stage for last stage");
        return stages[i + 1];
    }
    throw Engine::InvalidOperationException("Can't find stage in level stages");
}

}  // namespace Varnik
