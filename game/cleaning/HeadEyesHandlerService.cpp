/*
 * Passes the tube's entry into and exit from a head's zone on to that head's eyes.
 */
#include "game/cleaning/HeadEyesHandlerService.h"

#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"

namespace Varnik {

void HeadEyesHandlerService::Initialize() {
    RegisterEnter([this](HeadEyesPropsTrigger& trigger) { OnEnterHandler(trigger); });
    RegisterExit([this](HeadEyesPropsTrigger& trigger) { OnExitHandler(trigger); });
}

void HeadEyesHandlerService::OnEnterHandler(HeadEyesPropsTrigger& trigger) {
    // The character is looked up at each entry, not stored, so the eyes get the one current at
    // that moment.
    if (auto* head = trigger.Component()) head->StartLookAt(_characterContainer.Character()->GetTransform());
}

void HeadEyesHandlerService::OnExitHandler(HeadEyesPropsTrigger& trigger) {
    if (auto* head = trigger.Component()) head->Release();
}

}  // namespace Varnik
