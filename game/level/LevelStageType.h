#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Varnik {

enum class LevelStageType : int32_t { Collect = 0, Clean = 1, Shoot = 2, FinalShoot = 3 };

// How the tube stands on a stage: upright to collect, tipped over the teeth to clean them, or
// aiming along the track.
enum class StagePose { Collect, Clean, Shoot };

// One row per stage kind (LevelStageType.cpp). A new kind is its enum member, its row and its
// camera and speeds in data/config/stage_configs.json; a transitor class of its own is optional
// (the stage transitors follow the row); a new pose is its StagePose member and its case in
// Character::ToPose.
struct StageKind {
    LevelStageType type;
    std::string name;  // the member's name, as messages and data files write it: "FinalShoot"
    StagePose pose;
    bool spendsPaste;  // paste spending and the teeth cleaner run on it
    bool shoots;       // the gun runs on it
    // The chain rule: whether a stage of this kind may follow one of kind `left`, and what a level
    // that breaks it is told.
    bool (*mayFollow)(LevelStageType left);
    std::string chainFault;
};

// In the order of LevelStageType.
const std::vector<StageKind>& StageKinds();
// Null for a value outside the enumeration.
const StageKind* FindStageKind(LevelStageType type);

// The stages the gun runs on (Shoot and FinalShoot).
bool IsShooting(LevelStageType type);

// The member's name ("FinalShoot"), as messages and data files write it.
std::string ToString(LevelStageType type);

// Data files name the kind; an unknown name fails the load with the valid ones listed.
void from_json(const nlohmann::json& j, LevelStageType& type);
void to_json(nlohmann::json& j, LevelStageType type);

}  // namespace Varnik
