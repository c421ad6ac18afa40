/*
 * Hands the factor table to the field visitor and requires entries; GetFactor is defined in
 * GameUpgradeValuesService.cpp.
 */
#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void AdditionUpgradeValuesConverterConfig::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _factors);
    v.Require("_factors", Engine::FieldVisitor::Need::Entries);
}

}  // namespace Varnik
