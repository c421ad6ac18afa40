#pragma once
#include "game/props/LevelFinalPropsTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"

namespace Varnik {

class LevelFinalAnimatorHandler;

// Finishes the level when the tube runs through the finish line.
class LevelFinalHandlerService : public BaseTriggerHandlerService<LevelFinalPropsTrigger> {
public:
    LevelFinalHandlerService(CharacterTriggerHandlerService& triggerHandler,
                             LevelFinalAnimatorHandler& levelFinalAnimator)
        : BaseTriggerHandlerService(triggerHandler), _levelFinalAnimator(levelFinalAnimator) {}

    void Initialize() override;

private:
    LevelFinalAnimatorHandler& _levelFinalAnimator;
};

}  // namespace Varnik
