#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Varnik {

enum class LevelStageType : int32_t { Collect = 0, Clean = 1, Shoot = 2, FinalShoot = 3 };

// Shoot and FinalShoot: the stages the gun runs on.
inline bool IsShooting(LevelStageType type) {
    return type == LevelStageType::Shoot || type == LevelStageType::FinalShoot;
}

// The member's name ("FinalShoot"), as messages and data files write it.
std::string ToString(LevelStageType type);

// Data files name the kind; an unknown name fails the load with the valid ones listed.
void from_json(const nlohmann::json& j, LevelStageType& type);
void to_json(nlohmann::json& j, LevelStageType type);

}  // namespace Varnik
