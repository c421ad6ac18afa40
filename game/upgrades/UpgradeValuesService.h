#pragma once
#include "game/progress/StorageService.h"
#include "game/upgrades/UpgradeValueData.h"
#include "game/upgrades/UpgradesStorageConfig.h"

namespace Varnik {

// The permanent stat levels. They live in the storage's level properties, so every purchase is
// saved at once; the values come fresh from the tables on every read.
class UpgradeValuesService {
public:
    UpgradeValuesService(StorageService& storage, UpgradesStorageConfig& config) : _storage(storage), _config(config) {}

    UpgradeValueData GetValue(UpgradeType type) const;
    // The tables at any level, stored or not: what a purchase would lead to.
    UpgradeValueData GetValue(UpgradeType type, int level) const { return _config.GetData(type, level); }
    // No upper bound: past the end of the sheets a level keeps the last entries.
    void Upgrade(UpgradeType type, int value);

private:
    Oskel::StoragePropertyCount& GetLevel(UpgradeType type) const;

    StorageService& _storage;
    UpgradesStorageConfig& _config;
};

}  // namespace Varnik
