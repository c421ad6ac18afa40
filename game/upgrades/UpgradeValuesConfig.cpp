#include "game/upgrades/UpgradeValuesConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void UpgradeValuesConfig::Fields(Engine::FieldVisitor& v) {
    // Every part is needed: a range left at [0, 0] makes every value 0 (and the tube's joints NaN).
    v.Field("_baseValue", _baseValue);
    v.Require("_baseValue");
    v.Field("_minMaxValue", _minMaxValue);
    v.Require("_minMaxValue");
    v.Field("_valuesSheet", _valuesSheet);
    v.Require("_valuesSheet");
    v.Field("_costSheet", _costSheet);
    v.Require("_costSheet");
}

}  // namespace Varnik
