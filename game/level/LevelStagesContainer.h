#pragma once
#include <string>

#include <optional>
#include <vector>

#include "platform/scene/Component.h"

namespace Varnik {

class LevelStage;

// The stages of a level in play order, which is their order in the hierarchy.
class LevelStagesContainer : public Engine::Component {
public:
    // Every stage on this object and its active descendants, depth first, read once: the level's
    // layout is fixed when it is built, so stages shown later don't join the run.
    const std::vector<LevelStage*>& Stages();
    // Throws when the level has no stage at all.
    LevelStage* FirstStage();
    // The stage after `stage`; throws on the last stage or a stage that isn't in the level.
    LevelStage* NextStage(const LevelStage* stage);


private:
    std::optional<std::vector<LevelStage*>> _stages;
};

}  // namespace Varnik
