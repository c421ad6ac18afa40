/*
 * Looks up levels and rewards by an index clamped to each list's own length: with 10 levels and 8
 * rewards, index 9 gives the last of both.
 */
#include "game/progress/LevelsStorage.h"

namespace Varnik {

size_t ClampLevelIndex(int index, size_t count) {
    // Negatives must go first, as the cast below would turn them into huge sizes.
    if (index < 0 || count == 0) return 0;
    return static_cast<size_t>(index) >= count ? count - 1 : static_cast<size_t>(index);
}

const Engine::PrefabPtr& LevelsStorage::GetLevel(int index) const {
    return _levels.at(ClampLevelIndex(index, _levels.size())).Get();
}

int LevelRewardsConfig::GetReward(int index) const { return _rewards.at(ClampLevelIndex(index, _rewards.size())); }

}  // namespace Varnik
