#pragma once
#include "game/cleaning/HeadEyesPropsTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"

namespace Varnik {

class CharacterContainerService;

// Turns a head's eyes to the tube when it enters the head's zone, and lets them go when it leaves.
class HeadEyesHandlerService : public BaseTriggerHandlerService<HeadEyesPropsTrigger> {
public:
    HeadEyesHandlerService(CharacterTriggerHandlerService& triggerHandler,
                           CharacterContainerService& characterContainer)
        : BaseTriggerHandlerService(triggerHandler), _characterContainer(characterContainer) {}

    void Initialize() override;

private:
    void OnEnterHandler(HeadEyesPropsTrigger& trigger);
    void OnExitHandler(HeadEyesPropsTrigger& trigger);

    CharacterContainerService& _characterContainer;
};

}  // namespace Varnik
