#pragma once
#include "game/level/IStageCursor.h"
#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/track/BaseTriggerHandlerService.h"
#include "platform/async/Task.h"
#include "platform/scene/Object.h"

namespace Varnik {

class ILevelProvider;
class LevelStage;
class LevelStagesContainer;

// Knows which stage of the current level the tube is on and, at each stage-end marker, runs the
// transitor of the stage being left to carry it into the next one.
class LevelStagesTransitionService : public BaseTriggerHandlerService<LevelStageTransitionTrigger>,
                                     public IStageCursor {
public:
    LevelStagesTransitionService(CharacterTriggerHandlerService& triggerHandler,
                                 LevelTransitorFactory& transitorFactory, ILevelProvider& levelProvider)
        : BaseTriggerHandlerService(triggerHandler),
          _transitorFactory(transitorFactory),
          _levelProvider(levelProvider) {}

    void Initialize() override;

    // Null before the first InitStage. While a transition runs it still names the stage being left.
    LevelStage* CurrentStage() const override { return _currentStage.Get(); }

    // Makes the current level's first stage current and sets the tube up on it at once.
    void InitStage();
    // Starts the current stage's own activity when the run begins on it (see ILevelStageTransitor::Begin).
    void BeginStage();
    // The stage after CurrentStage; throws on the last stage.
    LevelStage* GetNextStage() const override;

private:
    Engine::Async::Task<> OnEnterHandler(Engine::Ref<LevelStageTransitionTrigger> trigger);
    LevelStagesContainer& StagesContainer() const;

    LevelTransitorFactory& _transitorFactory;
    ILevelProvider& _levelProvider;
    Engine::Ref<LevelStage> _currentStage;
};

}  // namespace Varnik
