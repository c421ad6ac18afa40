/*
 * Registers the reactions to the character entering a tooth's trigger; whether the tooth is clear
 * at that moment picks the path.
 */
#include "game/shooting/ToothPropsHandlerService.h"

#include "game/shooting/LevelFinalAnimatorHandler.h"
#include "game/shooting/ToothCollectorService.h"

namespace Varnik {

void ToothPropsHandlerService::Initialize() {
    RegisterEnter([this](ToothPropsTrigger& trigger) {
        ToothProps* tooth = trigger.Component();
        if (!tooth) return;
        if (!tooth->Data().IsClear())
            tooth->Freeze();
        else
            _collector.CollectAsync(*tooth).Forget();
    });
}

void FinalToothPropsHandlerService::Initialize() {
    // A final tooth already clear is ignored, so running through it starts no level ending here.
    RegisterEnter([this](FinalToothPropsTrigger& trigger) {
        FinalToothProps* tooth = trigger.Component();
        if (tooth && !tooth->Data().IsClear()) _levelFinalAnimator.AnimateForTooth(*tooth);
    });
}

}  // namespace Varnik
