#include "game/upgrades/UpgradeType.h"

#include <vector>

#include "game/upgrades/Stats.h"
#include "platform/ui/EnumJson.h"

namespace Varnik {

namespace {
const std::vector<Engine::UI::EnumName<UpgradeType>>& Names() {
    static const std::vector<Engine::UI::EnumName<UpgradeType>> names = [] {
        std::vector<Engine::UI::EnumName<UpgradeType>> out;
        for (const StatRow& row : Stats()) out.push_back({row.type, row.name.c_str()});
        return out;
    }();
    return names;
}
}  // namespace

std::string ToString(UpgradeType type) {
    const StatRow* row = FindStat(type);
    return row ? row->name : std::to_string(static_cast<int32_t>(type));
}

void from_json(const nlohmann::json& j, UpgradeType& v) {
    Engine::UI::EnumFromJson(j, v, std::span<const Engine::UI::EnumName<UpgradeType>>(Names()));
}
void to_json(nlohmann::json& j, const UpgradeType& v) {
    Engine::UI::EnumToJson(j, v, std::span<const Engine::UI::EnumName<UpgradeType>>(Names()));
}

}  // namespace Varnik
