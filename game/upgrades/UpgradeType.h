#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Varnik {

// The shooting stats that the player upgrades for good and gates and saws change for a run; each
// has its row in the stat table (Stats.h).
enum class UpgradeType : int32_t { Power = 0, Rate = 1, Range = 2 };

// The member's name; a value outside the enumeration reads as its number.
std::string ToString(UpgradeType type);

// Data files name the stat: "Power", "Rate" or "Range".
void from_json(const nlohmann::json& j, UpgradeType& v);
void to_json(nlohmann::json& j, const UpgradeType& v);

}  // namespace Varnik
