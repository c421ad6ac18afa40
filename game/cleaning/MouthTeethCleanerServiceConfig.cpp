#include "game/cleaning/MouthTeethCleanerServiceConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void MouthTeethCleanerServiceConfig::Fields(Engine::FieldVisitor& v) {
    // Without either factor a clean stage would never clean or never drain.
    ENGINE_FIELDS(v, _cleanPowerFactor, _toothPasteSpendFactor);
    v.Require("_cleanPowerFactor");
    v.Require("_toothPasteSpendFactor");
}

}  // namespace Varnik
