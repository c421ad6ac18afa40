/*
 * Converts a stat to and from JSON through one shared name table, so both directions agree on the
 * spelling.
 */
#include "game/upgrades/UpgradeType.h"

#include "platform/ui/EnumJson.h"

namespace Varnik {

void from_json(const nlohmann::json& j, UpgradeType& v) { Engine::UI::EnumFromJson(j, v, UpgradeTypeNames); }
void to_json(nlohmann::json& j, const UpgradeType& v) { Engine::UI::EnumToJson(j, v, UpgradeTypeNames); }

}  // namespace Varnik
