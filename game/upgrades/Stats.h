#pragma once
#include <string>
#include <vector>

#include "game/progress/StorageService.h"
#include "game/upgrades/UpgradeType.h"
#include "platform/ui/SpriteArt.h"

namespace Varnik {

// One row per stat, everything the game shows and keeps of it. A new stat is its UpgradeType
// member, its row in Stats.cpp, its stored level in StorageService, its tables in
// data/config/upgrades.json and upgrades_converter.json, and the place the run reads it.
struct StatRow {
    UpgradeType type;
    std::string name;       // the member's name, as data files and messages write it: "Power"
    std::string label;      // on gates, saws and the HUD's labels: "POWER"
    std::string shortName;  // the upgrade button's title: "Power"
    // The stored level: saved under its field's name upper-cased (POWERLEVEL), which the
    // program's status also reports it by.
    Oskel::StoragePropertyCount StorageService::*level;
    // The shop card's value text: "damage\n1.0 → 1.2".
    struct Wording {
        std::string caption;
        std::string unit;     // after each number, with its space
        std::string closing;  // once at the end, with its space: " units"
        int minDecimals = 0;
        int maxDecimals = 2;
    } wording;
    // The upgrade button's picture (unless its prefab names one), painted from `card`.
    std::string sprite;
    Engine::UI::CardArt card;
    // Where the main menu's shop offers it, from the left; -1: not for sale there.
    int shopSlot = -1;
};

// In the order of UpgradeType.
const std::vector<StatRow>& Stats();
// Null for a value outside the enumeration.
const StatRow* FindStat(UpgradeType type);
// What the main menu's shop offers, from the left.
std::vector<UpgradeType> ShopStats();
// Adds every stat's card to the UI's sprites.
void AddStatCards();

}  // namespace Varnik
