/*
 * Reads and raises the stored stat levels, finding each stat's storage property through its table
 * row.
 */
#include "game/upgrades/UpgradeValuesService.h"

#include "game/upgrades/Stats.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"

namespace Varnik {

Oskel::StoragePropertyCount& UpgradeValuesService::GetLevel(UpgradeType type) const {
    if (const StatRow* row = FindStat(type)) return _storage.*row->level;
    throw Engine::InvalidOperationException("There is no stored level for upgrade " + ToString(type));
}

UpgradeValueData UpgradeValuesService::GetValue(UpgradeType type) const {
    return _config.GetData(type, GetLevel(type).Value());
}

void UpgradeValuesService::Upgrade(UpgradeType type, int value) {
    auto& level = GetLevel(type);
    // Saturates because a sum that wrapped to a negative level would read the sheets' first
    // entries again, at the first price.
    level.SetValue(Engine::Math::SaturatingAdd(level.Value(), value));
}

}  // namespace Varnik
