#pragma once

namespace Varnik {

class LevelStage;

// Where the run is in the current level's chain of stages: what the brushes on a shoot stage
// need to know to pour into the stage after it, without knowing how transitions run.
class IStageCursor {
public:
    virtual ~IStageCursor() = default;
    // Null before the first stage is set up. While a transition runs it still names the stage left.
    virtual LevelStage* CurrentStage() const = 0;
    // The stage after CurrentStage; throws on the last stage.
    virtual LevelStage* GetNextStage() const = 0;
};

}  // namespace Varnik
