#include "game/upgrades/UpgradeValuesConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void UpgradeValuesConfig::Fields(Engine::FieldVisitor& v) {
    // Every part is needed: a range left at [0, 0] makes every value 0 (and the tube's joints NaN).
    ENGINE_FIELDS(v, _baseValue);
    v.Require("_baseValue");
    ENGINE_FIELDS(v, _minMaxValue);
    v.Require("_minMaxValue");
    ENGINE_FIELDS(v, _valuesSheet);
    v.Require("_valuesSheet");
    ENGINE_FIELDS(v, _costSheet);
    v.Require("_costSheet");
}

}  // namespace Varnik
