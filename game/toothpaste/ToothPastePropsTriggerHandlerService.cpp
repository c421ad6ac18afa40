#include "game/toothpaste/ToothPastePropsTriggerHandlerService.h"

#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"

namespace Varnik {

void ToothPastePropsTriggerHandlerService::Initialize() {
    RegisterStay([this](ToothPastePropsTrigger& trigger) { OnStayHandler(trigger); });
}

void ToothPastePropsTriggerHandlerService::OnStayHandler(ToothPastePropsTrigger& trigger) {
    ToothPasteProps* strip = trigger.Component();
    if (!strip) return;
    const CharacterCollider& collider = *_characterContainer.Character()->Collider();
    // Checked once per step: what is in reach this step is eaten even if the tube fills part-way.
    if (_capacity.IsFull().Value()) return;
    const int pointValue = strip->PointValue();
    strip->ProcessPoints(collider, [this, pointValue] { _capacity.Add(float(pointValue)); });
}

}  // namespace Varnik
