#pragma once
#include <string>

#include "game/upgrades/UpgradeValueData.h"

namespace Varnik {

// Display names of the stats.
class UpgradesUtils {
public:
    // Gates and the floating HUD labels: "POWER", "RATE", "RANGE".
    static std::string GetUpgradeName(UpgradeType upgradeType);
    // Upgrade button titles: "Power", "Rate", "Range".
    static std::string GetUpgradeShortName(UpgradeType upgradeType);
    // What the stat means to the player, now and after the purchase, as the run will use it
    // (clamped, before any gate): "damage\n1.0 → 1.2", "shot every\n0.450 s → 0.435 s",
    // "range\n12 → 13 units", both numbers with as many decimals. A maxed stat shows its value
    // alone.
    static std::string GetUpgradeValueText(const UpgradeValueData& current, const UpgradeValueData& next);
    // A stat's value with as few decimals as it needs, but at least the stat's usual number:
    // 1 -> "1.0" and 2.15 -> "2.15" for damage, 0.45 -> "0.45" and 0.435 -> "0.435" for the rate.
    static std::string FormatUpgradeValue(UpgradeType upgradeType, float value);
};

}  // namespace Varnik
