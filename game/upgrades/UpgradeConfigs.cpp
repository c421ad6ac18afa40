/*
 * Looks up table values by level, and a stat's tables by its type.
 */
#include <stdexcept>

#include "game/upgrades/FloatSheetConfig.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "platform/core/Exceptions.h"

namespace Varnik {

float FloatSheetConfig::GetValue(int index) const {
    // With five entries, index 7 reads entry 4 and index -2 reads entry 0. An empty sheet makes
    // `last` -1, so no index passes the check below.
    const int last = Length() - 1;
    const int clamped = index < 0 ? 0 : (index > last ? last : index);
    if (clamped < 0 || clamped >= Length()) throw std::out_of_range("FloatSheetConfig " + Name() + " has no entries");
    return _values[static_cast<size_t>(clamped)];
}

UpgradeValueData UpgradesStorageConfig::GetData(UpgradeType type, int level) const {
    auto it = _configs.find(type);
    if (it == _configs.end())
        throw Engine::InvalidOperationException("Can't find upgrade value config for " + ToString(type));
    return it->second.GetData(type, level);
}

}  // namespace Varnik
