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

    // Lays the stages out as one road: a stage whose position the level file leaves out starts
    // where the track of the stage before it ends, heading the way that track ends, turned by the
    // stage's own rotation on top (positive degrees turn it right). A stage with a position
    // stays where it is written. Once, on waking, before the stages place their props. A track
    // that goes straight on from the road of the stage before keeps only `ApronOverlap` of the
    // apron behind its start.
    void ChainStages();
    static constexpr float ApronOverlap = 0.5f;
    // How far the end of each stage's track may lie from the start of the next one's.
    static constexpr float JoinTolerance = 0.05f;
    // Where the tracks of two stages in a row do not meet, as one clause; empty when each one
    // starts where the one before it ends.
    std::string OpenJoin();

    void Awake() override { ChainStages(); }

private:
    std::optional<std::vector<LevelStage*>> _stages;
    bool _chained = false;
};

}  // namespace Varnik
