/*
 * Keeps what sets the stage kinds apart in one table of rows, which the lookup, the shooting test,
 * the printed name and the JSON conversions all read. A value without a row makes the lookup
 * return null, which the shooting test turns into false and the name into a number.
 */
#include "game/level/LevelStageType.h"

#include <span>

#include "platform/ui/EnumJson.h"

namespace Varnik {

const std::vector<StageKind>& StageKinds() {
    using Type = LevelStageType;
    // Built on the first call and constant afterwards, so the row pointers handed out stay good.
    // Each rule is given the kind on the left: Collect, Clean, Shoot passes, but Clean after Shoot
    // fails.
    static const std::vector<StageKind> rows = {
        {Type::Collect, "Collect", StagePose::Collect, false, false, [](Type left) { return left != Type::Collect; },
         "a collect stage cannot follow another collect stage"},
        {Type::Clean, "Clean", StagePose::Clean, true, false, [](Type left) { return left == Type::Collect; },
         "a clean stage can only follow a collect stage"},
        {Type::Shoot, "Shoot", StagePose::Shoot, false, true, [](Type) { return true; }, ""},
        {Type::FinalShoot, "FinalShoot", StagePose::Shoot, false, true, [](Type) { return true; }, ""},
    };
    return rows;
}

const StageKind* FindStageKind(LevelStageType type) {
    for (const StageKind& kind : StageKinds())
        if (kind.type == type) return &kind;
    return nullptr;
}

bool IsShooting(LevelStageType type) {
    const StageKind* kind = FindStageKind(type);
    return kind && kind->shoots;
}

namespace {
std::span<const Engine::UI::EnumName<LevelStageType>> Names() {
    // Static because the span returned only views the names and does not own them.
    static const auto names = Engine::UI::EnumNamesOf<LevelStageType>(StageKinds());
    return names;
}
}  // namespace

std::string ToString(LevelStageType type) {
    const StageKind* kind = FindStageKind(type);
    // A value outside the table, say 7, prints as "7", so an error can still show it.
    return kind ? kind->name : std::to_string(static_cast<int32_t>(type));
}

void from_json(const nlohmann::json& j, LevelStageType& type) { Engine::UI::EnumFromJson(j, type, Names()); }
void to_json(nlohmann::json& j, LevelStageType type) { Engine::UI::EnumToJson(j, type, Names()); }

}  // namespace Varnik
