#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/EnumName.h"

namespace Varnik {

// The three shooting stats that the player upgrades for good and gates and saws change for a run.
enum class UpgradeType : int32_t { Power = 0, Rate = 1, Range = 2 };

// The member's name; a value outside the enumeration reads as its number.
std::string ToString(UpgradeType type);

inline constexpr Engine::UI::EnumName<UpgradeType> UpgradeTypeNames[] = {
    {UpgradeType::Power, "Power"}, {UpgradeType::Rate, "Rate"}, {UpgradeType::Range, "Range"}};
// Data files name the stat: "Power", "Rate" or "Range".
void from_json(const nlohmann::json& j, UpgradeType& v);
void to_json(nlohmann::json& j, const UpgradeType& v);

}  // namespace Varnik
