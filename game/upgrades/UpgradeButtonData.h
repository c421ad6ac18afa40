#pragma once
#include "game/upgrades/UpgradeValueData.h"

namespace Varnik {

// What an upgrade button shows: the stat at its current level, and whether the wallet covers it.
struct UpgradeButtonData {
    UpgradeValueData Value;
    bool HasEnoughCost = false;
};

}  // namespace Varnik
