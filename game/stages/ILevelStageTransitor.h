#pragma once
#include "game/level/LevelStageType.h"
#include "platform/async/Task.h"

namespace Varnik {

class LevelStage;

// The work of leaving a stage of one kind: setting the tube and camera up on a level's first
// stage of that kind, and carrying them from such a stage to whatever comes next.
class ILevelStageTransitor {
public:
    virtual ~ILevelStageTransitor() = default;
    virtual LevelStageType StageType() const = 0;
    // At once, no run started.
    virtual void Init(LevelStage& stage) = 0;
    // When the run begins on a level's first stage of this kind: starts what the stage runs, as a
    // transition into it would at its end (the gun on a shoot stage, spending on a clean stage,
    // nothing more on a collect stage). The run itself is the caller's.
    virtual void Begin(LevelStage& stage) = 0;
    // Completes when the next stage is running.
    virtual Engine::Async::Task<> TransitTo(LevelStage& nextStage) = 0;
};

}  // namespace Varnik
