#pragma once
#include "framework/collections/SerializedDictionary.h"
#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/UpgradeValuesService.h"

namespace Varnik {

class UpgradeTypeValueDictionary : public Oskel::SerializedDictionary<UpgradeType, float> {};

// The stats a run actually uses: the permanent value plus what gates and saws added since the
// last level load, clamped. The sums are kept unclamped so that nothing beyond a bound is lost.
class GameUpgradeValuesService {
public:
    GameUpgradeValuesService(UpgradeValuesService& upgradeValues, AdditionUpgradeValuesConverterConfig& converterConfig)
        : _upgradeValues(upgradeValues), _converterConfig(converterConfig) {}

    // Bullet damage.
    float Power() const { return GetValue(UpgradeType::Power); }
    // Seconds between two shots.
    float Rate() const { return GetValue(UpgradeType::Rate); }
    // How far a bullet flies.
    float Range() const { return GetValue(UpgradeType::Range); }

    // Any stat by its row's type, as the named ones above.
    float Value(UpgradeType type) const { return GetValue(type); }

    // Adds factor x value to the stat's run bonus; a missing factor throws before anything changes.
    void AddValue(UpgradeType type, float value);
    // Forgets the run's bonuses (at every level load).
    void Clear() { _additionValues.clear(); }

private:
    float GetValue(UpgradeType type) const;
    float GetAdditionValue(UpgradeType type) const;

    UpgradeValuesService& _upgradeValues;
    AdditionUpgradeValuesConverterConfig& _converterConfig;
    UpgradeTypeValueDictionary _additionValues;
};

}  // namespace Varnik
