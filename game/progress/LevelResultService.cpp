#include "game/progress/LevelResultService.h"

#include "game/progress/Wallet.h"
#include "platform/core/Math.h"

namespace Varnik {

namespace {
int Marker(int levelIndex) { return Engine::Math::SaturatingAdd(levelIndex, 1); }
}  // namespace

void LevelResultService::RecordCompletion() {
    if (HasPendingReward()) return;
    const int reward = _levelRewardsConfig.GetReward(_storage.LevelIndex.Value());
    _storage.Together([&] {
        _storage.PendingReward.SetValue(reward);
        _storage.CompletedLevel.SetValue(Marker(_storage.LevelIndex.Value()));
    });
}

bool LevelResultService::HasPendingReward() const {
    // A marker of another level (a save edited by hand) is no completion of this one.
    return _storage.CompletedLevel.Value() != 0 &&
           _storage.CompletedLevel.Value() == Marker(_storage.LevelIndex.Value());
}

bool LevelResultService::TakeReward() {
    if (!HasPendingReward()) return false;
    const int reward = _storage.PendingReward.Value();
    _storage.Together([&] {
        Wallet(_storage).Add(reward);
        _storage.LevelIndex.SetValue(Marker(_storage.LevelIndex.Value()));
        _storage.CompletedLevel.SetValue(0);
        _storage.PendingReward.SetValue(0);
    });
    // A level is over: the moment for the save to fold its journal, so it never grows.
    _storage.Checkpoint();
    return true;
}

int LevelResultService::LevelReward() const {
    return HasPendingReward() ? _storage.PendingReward.Value()
                              : _levelRewardsConfig.GetReward(_storage.LevelIndex.Value());
}

}  // namespace Varnik
