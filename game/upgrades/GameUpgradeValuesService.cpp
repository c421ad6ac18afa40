/*
 * Combines permanent stats with the run's bonuses: AddValue grows a scaled sum per stat, and each
 * read passes that sum to the stat's permanent value for evaluation.
 */
#include "game/upgrades/GameUpgradeValuesService.h"

#include "platform/core/Exceptions.h"

namespace Varnik {

float AdditionUpgradeValuesConverterConfig::GetFactor(UpgradeType type) const {
    auto it = _factors.find(type);
    if (it == _factors.end())
        throw Engine::InvalidOperationException("Can't find upgrade value factor for " + ToString(type));
    return it->second;
}

float GameUpgradeValuesService::GetValue(UpgradeType type) const {
    // Nothing cached: a purchase or a gate shows on the very next read.
    return _upgradeValues.GetValue(type).EvaluateValue(GetAdditionValue(type));
}

float GameUpgradeValuesService::GetAdditionValue(UpgradeType type) const {
    // Looked up with find, so reading a stat without a bonus adds no entry.
    auto it = _additionValues.find(type);
    return it == _additionValues.end() ? 0.0f : it->second;
}

// Bonuses add up: with a factor of -0.5, adding 2 and then 4 leaves -3.
void GameUpgradeValuesService::AddValue(UpgradeType type, float value) {
    const float factor = _converterConfig.GetFactor(type);
    auto it = _additionValues.find(type);
    if (it != _additionValues.end())
        it->second = factor * value + it->second;
    else
        _additionValues.emplace(type, factor * value);
}

}  // namespace Varnik
