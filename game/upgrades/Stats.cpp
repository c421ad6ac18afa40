/*
 * Holds the one table that ties each stat to its texts, stored level, number format, picture and
 * shop place. FindStat serves callers that start from an UpgradeType, such as the name, level and
 * value text lookups. ShopStats and AddStatCards walk the same rows to fill the shop and the
 * sprites.
 */
#include "game/upgrades/Stats.h"

#include <algorithm>

namespace Varnik {

using Card = Engine::UI::CardArt;

// Built on the first call and never changed or moved afterwards, so the row pointers that FindStat
// returns stay valid.
const std::vector<StatRow>& Stats() {
    static const std::vector<StatRow> rows = {
        {UpgradeType::Power,
         "Power",
         "POWER",
         "Power",
         &StorageService::PowerLevel,
         {"damage", "", "", 1, 2},
         "upgrade_power",
         // A lightning bolt.
         {{0.95f, 0.36f, 0.26f},
          {Card::Polygon(
              {{0.18f, 1.0f}, {-0.50f, -0.08f}, {-0.04f, -0.08f}, {-0.22f, -1.0f}, {0.50f, 0.16f}, {0.04f, 0.16f}})}},
         1},
        {UpgradeType::Rate,
         "Rate",
         "RATE",
         "Rate",
         &StorageService::RateLevel,
         {"shot every", " s", "", 2, 3},
         "upgrade_rate",
         // Fast forward.
         {{0.20f, 0.56f, 0.98f},
          {Card::Polygon({{-0.95f, 0.75f}, {-0.95f, -0.75f}, {0.0f, 0.0f}}),
           Card::Polygon({{0.0f, 0.75f}, {0.0f, -0.75f}, {0.95f, 0.0f}})}},
         0},
        // Range has no unit after the first number: "12 → 13 units" reads better than "12 u → 13 u".
        {UpgradeType::Range,
         "Range",
         "RANGE",
         "Range",
         &StorageService::RangeLevel,
         {"range", "", " units", 0, 1},
         "upgrade_range",
         // A target.
         {{0.22f, 0.74f, 0.36f}, {Card::Ring(0.95f, 0.76f), Card::Ring(0.56f, 0.38f), Card::Disc(0.18f)}},
         -1},
    };
    return rows;
}

const StatRow* FindStat(UpgradeType type) {
    for (const StatRow& row : Stats())
        if (row.type == type) return &row;
    return nullptr;
}

// Slots give only an order, and gaps do no harm: Rate at 0 comes before Power at 1 although the
// table lists Power first, and Range at -1 is left out. Two rows with the same slot would come out
// in no fixed order.
std::vector<UpgradeType> ShopStats() {
    std::vector<const StatRow*> offered;
    for (const StatRow& row : Stats())
        if (row.shopSlot >= 0) offered.push_back(&row);
    std::sort(offered.begin(), offered.end(), [](auto* a, auto* b) { return a->shopSlot < b->shopSlot; });
    std::vector<UpgradeType> types;
    for (const StatRow* row : offered) types.push_back(row->type);
    return types;
}

void AddStatCards() {
    for (const StatRow& row : Stats()) Engine::UI::SpriteArt::AddCard(row.sprite, row.card);
}

}  // namespace Varnik
