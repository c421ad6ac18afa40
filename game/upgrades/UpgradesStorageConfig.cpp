/*
 * Declares the per-stat tables as this asset's one field, which must have entries.
 */
#include "game/upgrades/UpgradesStorageConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void UpgradesStorageConfig::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _configs);
    v.Require("_configs", Engine::FieldVisitor::Need::Entries);
}

}  // namespace Varnik
