#pragma once
#include <vector>
#include "platform/scene/Fields.h"

#include "framework/installers/ConfigAsset.h"

namespace Varnik {

// The level templates in play order. With checked data a level loads the first time it is played.
class LevelsStorage : public Oskel::ConfigAsset<LevelsStorage> {
public:
    int Count() const { return static_cast<int>(_levels.size()); }
    // Past the last level, the last one is played again.
    const Engine::PrefabPtr& GetLevel(int index) const;

    void Fields(Engine::FieldVisitor& v) override {
        ENGINE_FIELDS(v, _levels);
        v.Require("_levels", Engine::FieldVisitor::Need::Entries);
    }

    std::vector<Engine::DeferredPrefab> _levels;
};

// The money paid for completing the level of each index.
class LevelRewardsConfig : public Oskel::ConfigAsset<LevelRewardsConfig> {
public:
    int Length() const { return static_cast<int>(_rewards.size()); }
    int GetReward(int index) const;

    void Fields(Engine::FieldVisitor& v) override {
        ENGINE_FIELDS(v, _rewards);
        v.Require("_rewards", Engine::FieldVisitor::Need::Entries);
    }

    std::vector<int> _rewards;
};

// Both lists clamp the index into their range; an empty list fails at load.
size_t ClampLevelIndex(int index, size_t count);

}  // namespace Varnik
