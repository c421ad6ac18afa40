#pragma once
#include "game/shooting/ToothProps.h"
#include "game/track/BaseTriggerHandlerService.h"

namespace Varnik {

class LevelFinalAnimatorHandler;
class ToothCollectorService;

// Running into a dirty tooth only switches its trigger off; a tooth clear from the start is collected.
class ToothPropsHandlerService : public BaseTriggerHandlerService<ToothPropsTrigger> {
public:
    ToothPropsHandlerService(CharacterTriggerHandlerService& triggerHandler, ToothCollectorService& collector)
        : BaseTriggerHandlerService(triggerHandler), _collector(collector) {}
    void Initialize() override;

private:
    ToothCollectorService& _collector;
};

// Reaching the final tooth while it is dirty ends the level.
class FinalToothPropsHandlerService : public BaseTriggerHandlerService<FinalToothPropsTrigger> {
public:
    FinalToothPropsHandlerService(CharacterTriggerHandlerService& triggerHandler,
                                  LevelFinalAnimatorHandler& levelFinalAnimator)
        : BaseTriggerHandlerService(triggerHandler), _levelFinalAnimator(levelFinalAnimator) {}
    void Initialize() override;

private:
    LevelFinalAnimatorHandler& _levelFinalAnimator;
};

}  // namespace Varnik
