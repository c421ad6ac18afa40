#pragma once
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "platform/rx/Subject.h"

namespace Varnik {

// Announces the completion of a level and names its reward.
class LevelResultService {
public:
    LevelResultService(LevelRewardsConfig& levelRewardsConfig, StorageService& storage)
        : _levelRewardsConfig(levelRewardsConfig), _storage(storage) {}

    Engine::Rx::Subject<Engine::Rx::Unit> Complete;

    void CommitLevelCompletion() { Complete.OnNext(Engine::Rx::Unit{}); }
    // The reward of the current index, read now: before the index advances it is the completed level's.
    int LevelReward() const { return _levelRewardsConfig.GetReward(_storage.LevelIndex.Value()); }

private:
    LevelRewardsConfig& _levelRewardsConfig;
    StorageService& _storage;
};

}  // namespace Varnik
