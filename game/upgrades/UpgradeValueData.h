#pragma once
#include <cstdint>

#include "game/upgrades/UpgradeType.h"
#include "platform/core/Math.h"

namespace Varnik {

// One stat at one permanent level: what the tables say about it.
struct UpgradeValueData {
    UpgradeType Type = UpgradeType::Power;
    int32_t Level = 0;
    // Price of the next level.
    int32_t Cost = 0;
    float BaseValue = 0;
    // The level's bonus from the value sheet.
    float AdditionValue = 0;
    // The level holds the value sheet's last entry: a further level would add nothing, so it is
    // not for sale.
    bool IsMaxed = false;
    // x = lowest, y = highest value once the run's bonus is added.
    Engine::Vector2 MinMaxValue{0.0f};

    // Base plus level bonus, deliberately unclamped.
    float TotalValue() const { return BaseValue + AdditionValue; }

    // The value a run uses: with the run's bonus, clamped. The minimum is tested first, so a
    // range set the wrong way round still never goes below its x.
    float EvaluateValue(float additionValue) const {
        const float v = BaseValue + AdditionValue + additionValue;
        if (v < MinMaxValue.x) return MinMaxValue.x;
        if (v > MinMaxValue.y) return MinMaxValue.y;
        return v;
    }
};

}  // namespace Varnik
