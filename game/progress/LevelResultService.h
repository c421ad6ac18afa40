#pragma once
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "platform/rx/Subject.h"

namespace Varnik {

// Announces the completion of a level, names its reward and keeps it safe until it is taken: the
// save records the completed level with its reward pending in one write, and taking the reward
// pays it and advances the level index in one write. A quit anywhere between the two (the win
// screen, a killed tab) neither loses the level nor pays it twice: the next start takes it.
class LevelResultService {
public:
    LevelResultService(LevelRewardsConfig& levelRewardsConfig, StorageService& storage)
        : _levelRewardsConfig(levelRewardsConfig), _storage(storage) {}

    Engine::Rx::Subject<Engine::Rx::Unit> Complete;

    void CommitLevelCompletion() { Complete.OnNext(Engine::Rx::Unit{}); }
    // The level of the current index is complete: it and its reward go to the save, pending.
    // Once recorded, again changes nothing.
    void RecordCompletion();
    // The completed level's reward is waiting to be taken.
    bool HasPendingReward() const;
    // Pays the pending reward and moves on to the next level, in one write; false (and nothing
    // changed) when no reward is pending.
    bool TakeReward();
    // The reward on offer: the pending one, else the current index's.
    int LevelReward() const;

private:
    LevelRewardsConfig& _levelRewardsConfig;
    StorageService& _storage;
};

}  // namespace Varnik
