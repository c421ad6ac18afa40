#pragma once
#include "framework/collections/SerializedDictionary.h"
#include "framework/installers/ConfigAsset.h"
#include "game/upgrades/UpgradeType.h"

namespace Varnik {

// Scales a raw gate or saw number into stat units, one factor per stat (negative ones allowed:
// a lower Rate fires faster).
class AdditionUpgradeValuesConverterConfig : public Oskel::ConfigAsset<AdditionUpgradeValuesConverterConfig> {
public:
    class UpgradeTypeValuesConfigDictionary : public Oskel::SerializedDictionary<UpgradeType, float> {};

    // Throws "Can't find upgrade value factor for <type>" for a stat without a factor.
    float GetFactor(UpgradeType type) const;

    void Fields(Engine::FieldVisitor& v) override;

    UpgradeTypeValuesConfigDictionary _factors;
};

}  // namespace Varnik
