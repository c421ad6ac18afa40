/*
 * Hands the sheet's numbers to the field visitor and requires at least one entry.
 */
#include "game/upgrades/FloatSheetConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void FloatSheetConfig::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _values);
    v.Require("_values", Engine::FieldVisitor::Need::Entries);
}

}  // namespace Varnik
