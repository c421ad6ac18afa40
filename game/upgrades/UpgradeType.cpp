/*
 * Turns stats into names and back, for messages and JSON, with the stat table as the only source
 * of the names.
 */
#include "game/upgrades/UpgradeType.h"

#include <vector>

#include "game/upgrades/Stats.h"
#include "platform/ui/EnumJson.h"

namespace Varnik {

namespace {
std::span<const Engine::UI::EnumName<UpgradeType>> Names() {
    // Static because the returned span owns nothing: the names must outlive this call.
    static const auto names = Engine::UI::EnumNamesOf<UpgradeType>(Stats());
    return names;
}
}  // namespace

std::string ToString(UpgradeType type) {
    const StatRow* row = FindStat(type);
    return row ? row->name : std::to_string(static_cast<int32_t>(type));
}

void from_json(const nlohmann::json& j, UpgradeType& v) { Engine::UI::EnumFromJson(j, v, Names()); }
void to_json(nlohmann::json& j, const UpgradeType& v) { Engine::UI::EnumToJson(j, v, Names()); }

}  // namespace Varnik
