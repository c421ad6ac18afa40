#pragma once
#include "framework/collections/SerializedDictionary.h"
#include "framework/installers/ConfigAsset.h"
#include "game/upgrades/UpgradeValuesConfig.h"

namespace Varnik {

// The upgrade tables of every stat.
class UpgradesStorageConfig : public Oskel::ConfigAsset<UpgradesStorageConfig> {
public:
    // Nested: the converter config has a dictionary of the same name over factors.
    class UpgradeTypeValuesConfigDictionary : public Oskel::SerializedDictionary<UpgradeType, UpgradeValuesConfig> {};

    // Throws "Can't find upgrade value config for <type>" for a stat without tables.
    UpgradeValueData GetData(UpgradeType type, int level) const;

    void Fields(Engine::FieldVisitor& v) override;

    UpgradeTypeValuesConfigDictionary _configs;
};

}  // namespace Varnik
