#pragma once
#include "game/stages/ILevelStageTransitor.h"
#include "game/stages/LevelStageType.h"
#include "platform/core/Math.h"

namespace Varnik {

class CharacterContainerService;
class CharacterControllerService;
class LevelStageConfigsFactory;

// Sets the tube up on a collect stage and carries it from one to the next stage.
class CollectLevelStageTransitor : public ILevelStageTransitor {
public:
    CollectLevelStageTransitor(CharacterContainerService& characterContainer,
                               CharacterControllerService& characterControll,
                               LevelStageConfigsFactory& levelStageConfigsFactory)
        : _characterContainer(characterContainer),
          _characterControll(characterControll),
          _levelStageConfigsFactory(levelStageConfigsFactory) {}

    LevelStageType StageType() const override { return LevelStageType::Collect; }
    void Init(LevelStage& stage) override;
    Engine::Async::Task<> TransitTo(LevelStage& nextStage) override;

private:
    Engine::Async::Task<> ToShootStage(LevelStage& nextStage);

    CharacterContainerService& _characterContainer;
    CharacterControllerService& _characterControll;
    LevelStageConfigsFactory& _levelStageConfigsFactory;
};

// The world position of the first control point of the stage's track.
Engine::Vector3 StageStartPoint(LevelStage& stage);

}  // namespace Varnik
