#pragma once
#include "game/upgrades/UpgradeValueData.h"

namespace Varnik {

// What an upgrade button shows: the stat at its current level and at the level a purchase
// reaches, and whether the wallet covers it.
struct UpgradeButtonData {
    UpgradeValueData Value;
    UpgradeValueData Next;
    bool HasEnoughCost = false;
};

}  // namespace Varnik
