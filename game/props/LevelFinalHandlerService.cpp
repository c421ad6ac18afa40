/*
 * On entry to the finish trigger, hides it and then runs the end of the level.
 */
#include "game/props/LevelFinalHandlerService.h"

#include "game/shooting/LevelFinalAnimatorHandler.h"

namespace Varnik {

void LevelFinalHandlerService::Initialize() {
    RegisterEnter([this](LevelFinalPropsTrigger& trigger) {
        trigger.Hide();
        _levelFinalAnimator.FinishLevel();
    });
}

}  // namespace Varnik
