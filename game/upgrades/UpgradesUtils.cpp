/*
 * Turns a stat into text, once for messages and twice for display; the three differ in spelling or
 * in how they treat an unknown value.
 */
#include "game/upgrades/UpgradesUtils.h"

namespace Varnik {

std::string ToString(UpgradeType type) {
    switch (type) {
        case UpgradeType::Power: return "Power";
        case UpgradeType::Rate: return "Rate";
        case UpgradeType::Range: return "Range";
    }
    // A value of 7 gives "7", so an error message built from it still shows what was wrong.
    return std::to_string(static_cast<int32_t>(type));
}

std::string UpgradesUtils::GetUpgradeName(UpgradeType upgradeType) {
    switch (upgradeType) {
        case UpgradeType::Power: return "POWER";
        case UpgradeType::Rate: return "RATE";
        case UpgradeType::Range: return "RANGE";
    }
    return "";
}

// Matches ToString for the three stats, but an unknown value gives an empty title instead of a
// number.
std::string UpgradesUtils::GetUpgradeShortName(UpgradeType upgradeType) {
    switch (upgradeType) {
        case UpgradeType::Power: return "Power";
        case UpgradeType::Rate: return "Rate";
        case UpgradeType::Range: return "Range";
    }
    return "";
}

}  // namespace Varnik
