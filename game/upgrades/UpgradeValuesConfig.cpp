#include "game/upgrades/UpgradeValuesConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void UpgradeValuesConfig::Fields(Engine::FieldVisitor& v) {
    // Every part is needed: a range left at [0, 0] makes every value 0 (and the tube's joints NaN).
    ENGINE_FIELDS(v, _baseValue, _minMaxValue, _valuesSheet, _costSheet);
    v.Require("_baseValue");
    v.Require("_minMaxValue");
    v.Require("_valuesSheet");
    v.Require("_costSheet");
}

}  // namespace Varnik
