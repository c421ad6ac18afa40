/*
 * One table pairs each stage kind with its name, and the text output and both JSON directions read
 * it, so a kind added to the enum needs a row here too.
 */
#include "game/level/LevelStageType.h"

#include "platform/ui/EnumJson.h"

namespace Varnik {

namespace {
constexpr Engine::UI::EnumName<LevelStageType> kNames[] = {
    {LevelStageType::Collect, "Collect"},
    {LevelStageType::Clean, "Clean"},
    {LevelStageType::Shoot, "Shoot"},
    {LevelStageType::FinalShoot, "FinalShoot"},
};
}  // namespace

std::string ToString(LevelStageType type) {
    for (auto& n : kNames)
        if (n.value == type) return n.name;
    // A value outside the table prints as its number: 7 gives "7".
    return std::to_string(static_cast<int32_t>(type));
}

void from_json(const nlohmann::json& j, LevelStageType& type) { Engine::UI::EnumFromJson(j, type, kNames); }
void to_json(nlohmann::json& j, LevelStageType type) { Engine::UI::EnumToJson(j, type, kNames); }

}  // namespace Varnik
