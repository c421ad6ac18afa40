#include "game/stages/CollectLevelStageTransitor.h"
#include "game/stages/LevelStageConfigsFactory.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"

namespace Varnik {

const LevelTransitorRegistry& GameLevelTransitors() {
    static const LevelTransitorRegistry registry = [] {
        LevelTransitorRegistry r;
        r.Add<CollectLevelStageTransitor, CharacterContainerService, CharacterControllerService,
              LevelStageConfigsFactory>();
        return r;
    }();
    return registry;
}

}  // namespace Varnik
