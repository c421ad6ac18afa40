#include "game/cleaning/CleaningComponents.h"

#include "game/cleaning/HeadEyesProps.h"
#include "game/cleaning/HeadEyesPropsTrigger.h"
#include "game/cleaning/HeadTeeth.h"
#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/teeth/MouthToothCaries.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "game/cleaning/ToothStinkyVFX.h"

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

}  // namespace Varnik
