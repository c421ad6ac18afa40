/*
 * Builds the one table that pairs stage transitor types with the services each is listed with. The
 * collect and clean transitors share one set of services and the two shooting ones share another,
 * while a fallback entry covers the remaining stage kinds. Callers get a const reference to the
 * finished table, so entries can be added only inside the lambda below.
 */
#include "game/cleaning/MouthTeethCleanerService.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/level/LevelStageConfigsFactory.h"
#include "game/stages/LevelStageTransitors.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"

namespace Varnik {

const LevelTransitorRegistry& GameLevelTransitors() {
    // Filled on the first call and kept until the program ends, so later calls return the same
    // object and the reference stays valid.
    static const LevelTransitorRegistry registry = [] {
        LevelTransitorRegistry r;
        r.Add<CollectLevelStageTransitor, CharacterContainerService, CharacterControllerService,
              LevelStageConfigsFactory, ToothPasteCleanSpender, ToothPasteShootService, MouthTeethCleanerService>();
        r.Add<CleanLevelStageTransitor, CharacterContainerService, CharacterControllerService, LevelStageConfigsFactory,
              ToothPasteCleanSpender, ToothPasteShootService, MouthTeethCleanerService>();
        // Shooting stages list the volumes collector in place of the clean spender and the teeth
        // cleaner.
        r.Add<ShootLevelStageTransitor, CharacterContainerService, CharacterControllerService, LevelStageConfigsFactory,
              ToothPasteShootService, ToothPasteVolumesCollectorService>();
        r.Add<FinalShootLevelStageTransitor, CharacterContainerService, CharacterControllerService,
              LevelStageConfigsFactory, ToothPasteShootService, ToothPasteVolumesCollectorService>();
        // The fallback lists the union of the services above.
        r.ForOtherKinds<StageKindTransitor, CharacterContainerService, CharacterControllerService,
                        LevelStageConfigsFactory, ToothPasteCleanSpender, ToothPasteShootService,
                        MouthTeethCleanerService, ToothPasteVolumesCollectorService>();
        return r;
    }();
    return registry;
}

}  // namespace Varnik
