#include "game/cleaning/CleaningComponents.h"

#include "game/cleaning/HeadEyesProps.h"
#include "game/cleaning/HeadEyesPropsTrigger.h"
#include "game/cleaning/HeadTeeth.h"
#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/cleaning/MouthToothCaries.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "game/cleaning/ToothStinkyVFX.h"

namespace Varnik {

void RegisterCleaningComponents(Engine::ComponentRegistry& registry) {
    registry.Register<MouthToothProps>("MouthToothProps");
    registry.Register<MouthToothPropsTrigger>("MouthToothPropsTrigger");
    registry.Register<MouthToothCaries>("MouthToothCaries");
    registry.Register<HeadTeeth>("HeadTeeth");
    registry.Register<HeadEyesProps>("HeadEyesProps");
    registry.Register<HeadEyesPropsTrigger>("HeadEyesPropsTrigger");
    registry.Register<ToothStinkyVFX>("ToothStinkyVFX");
}

void RegisterCleaningAssets(Engine::AssetRegistry& registry) {
    registry.Register<MouthTeethCleanerServiceConfig>("MouthTeethCleanerServiceConfig");
}

}  // namespace Varnik
