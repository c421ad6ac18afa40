#pragma once
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/track/BaseTriggerHandlerService.h"

namespace Varnik {

class CharacterContainerService;
class ToothPasteCapacity;

// While the tube stays in a strip, eats the paste points under its sphere into the capacity.
class ToothPastePropsTriggerHandlerService : public BaseTriggerHandlerService<ToothPastePropsTrigger> {
public:
    ToothPastePropsTriggerHandlerService(CharacterTriggerHandlerService& triggerHandler,
                                         CharacterContainerService& characterContainer, ToothPasteCapacity& capacity)
        : BaseTriggerHandlerService(triggerHandler), _characterContainer(characterContainer), _capacity(capacity) {}

    void Initialize() override;

private:
    void OnStayHandler(ToothPastePropsTrigger& trigger);

    CharacterContainerService& _characterContainer;
    ToothPasteCapacity& _capacity;
};

}  // namespace Varnik
