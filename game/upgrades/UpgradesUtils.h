#pragma once
#include <string>

#include "game/upgrades/UpgradeType.h"

namespace Varnik {

// Display names of the stats.
class UpgradesUtils {
public:
    // Gates and the floating HUD labels: "POWER", "RATE", "RANGE".
    static std::string GetUpgradeName(UpgradeType upgradeType);
    // Upgrade button titles: "Power", "Rate", "Range".
    static std::string GetUpgradeShortName(UpgradeType upgradeType);
};

}  // namespace Varnik
