/*
 * Wires the cleaning feature into the framework: InstallCleaning passes on the two register
 * functions as callbacks, which enter the component types and the config asset in the registries,
 * and lists three services with the types they need.
 */
#include "game/cleaning/CleaningComponents.h"

#include "game/cleaning/HeadEyesProps.h"
#include "game/cleaning/HeadEyesPropsTrigger.h"
#include "game/cleaning/HeadTeeth.h"
#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/teeth/MouthToothCaries.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "game/cleaning/ToothStinkyVFX.h"
#include "game/cleaning/HeadEyesHandlerService.h"
#include "game/cleaning/MouthTeethCleanerService.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/progress/Wallet.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/CharacterContainerService.h"

namespace Varnik {

void RegisterCleaningComponents(Engine::ComponentRegistry& registry) {
    registry.Register<MouthToothProps>();
    registry.Register<MouthToothPropsTrigger>();
    registry.Register<MouthToothCaries>();
    registry.Register<HeadTeeth>();
    registry.Register<HeadEyesProps>();
    registry.Register<HeadEyesPropsTrigger>();
    registry.Register<ToothStinkyVFX>();
}

void RegisterCleaningAssets(Engine::AssetRegistry& registry) { registry.Register<MouthTeethCleanerServiceConfig>(); }

void InstallCleaning(Oskel::Features& f) {
    f.Components(RegisterCleaningComponents);
    f.Assets(RegisterCleaningAssets);
    // The list matches the constructor's parameters in type and order, as do the two below; keep
    // both in step when a parameter changes.
    f.Service<MouthTeethCleanerService>()
        .Needs<CharacterTriggerHandlerService, ToothPasteCapacity, CharacterContainerService,
               MouthTeethCleanerServiceConfig, GameStatsLabelsUI, Wallet>();
    // InitCleanState reads the paste capacity once and this service then lowers it, so the
    // cleaner's call comes before StartSpend.
    f.Service<ToothPasteCleanSpender>()
        .Needs<ToothPasteCapacity, CharacterContainerService, MouthTeethCleanerServiceConfig>();
    f.Service<HeadEyesHandlerService>().Needs<CharacterTriggerHandlerService, CharacterContainerService>();
}

}  // namespace Varnik
