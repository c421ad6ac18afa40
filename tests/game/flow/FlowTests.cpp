#include <gtest/gtest.h>

#include "game/flow/AnalyticService.h"
#include "game/flow/LevelResultService.h"
#include "game/flow/LevelsStorage.h"
#include "game/flow/StorageService.h"
#include "game/flow/Wallet.h"
#include "platform/analytics/Recorder.h"
#include "platform/core/Current.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/time/FrameLoop.h"

using namespace Varnik;
using Engine::Analytics::ProgressionStatus;
using Engine::Analytics::Recorder;

namespace {

// A scene with a loaded storage on an in-memory store.
struct StorageFixture : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Current<Engine::IKeyValueStore>::Scope storeScope{&store};
    Engine::Scene scene;
    Engine::Current<Engine::Scene>::Scope sceneScope{&scene};
    StorageService* storage = nullptr;

    void SetUp() override {
        store.SetInt("MONEY", 10);
        store.SetInt("LEVELINDEX", 7);
        storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
        storage->Load();
    }
};

}  // namespace

TEST_F(StorageFixture, StorageLoadsTheFiveCountersUnderTheirKeysAndWritesEveryChange) {
    EXPECT_EQ(storage->Money.Value(), 10);
    EXPECT_EQ(storage->LevelIndex.Value(), 7);
    EXPECT_EQ(storage->PowerLevel.Value(), 0);
    storage->RateLevel.SetValue(3);
    storage->RangeLevel.SetValue(4);
    storage->PowerLevel.SetValue(5);
    EXPECT_EQ(store.GetInt("RATELEVEL"), 3);
    EXPECT_EQ(store.GetInt("RANGELEVEL"), 4);
    EXPECT_EQ(store.GetInt("POWERLEVEL"), 5);
}

TEST_F(StorageFixture, WalletAddsWithdrawsNeverBelowZeroAndSavesAtOnce) {
    Wallet wallet(*storage);
    std::vector<int> seen;
    auto sub = wallet.Money().Subscribe([&](int m) { seen.push_back(m); });
    EXPECT_TRUE(wallet.HasEnough(10));
    EXPECT_FALSE(wallet.HasEnough(11));
    wallet.Add(5);
    wallet.Withdraw(3);
    wallet.Withdraw(100);
    EXPECT_EQ(seen, (std::vector<int>{10, 15, 12, 0}));
    EXPECT_EQ(store.GetInt("MONEY"), 0);
}

TEST_F(StorageFixture, RewardIsReadForTheCurrentIndexAndClampedToTheList) {
    LevelRewardsConfig rewards;
    rewards._rewards = {10, 20, 30};
    LevelResultService result(rewards, *storage);
    struct Case {
        int index;
        int reward;
    } cases[] = {{-4, 10}, {0, 10}, {1, 20}, {2, 30}, {7, 30}};
    for (auto c : cases) {
        storage->LevelIndex.SetValue(c.index);
        EXPECT_EQ(result.LevelReward(), c.reward) << c.index;
    }

    int completions = 0;
    result.CommitLevelCompletion();  // nobody listening: nothing is kept for later
    auto sub = result.Complete.Subscribe([&](Engine::Rx::Unit) { ++completions; });
    result.CommitLevelCompletion();
    EXPECT_EQ(completions, 1);
}

TEST(AnalyticServiceTest, RunDurationLeavesOutPausesAndEventsComeInOrder) {
    Engine::FrameLoop loop;
    Engine::Current<Engine::FrameLoop>::Scope loopScope(&loop);
    Recorder recorder;
    Engine::Current<Engine::Analytics::IAnalyticsSink>::Scope sinkScope(&recorder);
    Engine::MemoryKeyValueStore store;
    Engine::Current<Engine::IKeyValueStore>::Scope storeScope(&store);
    Engine::Scene scene;
    Engine::Current<Engine::Scene>::Scope sceneScope(&scene);
    auto* storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
    storage->Load();

    AnalyticService analytic(*storage);
    analytic.FinishLevel(true);  // never started: nothing sent
    EXPECT_TRUE(recorder.Events().empty());

    loop.SetTimeScale(0.25f);  // real seconds count, not game seconds
    auto run = [&](float seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) loop.Step(0.1f);
    };
    analytic.StartLevel();
    run(10);
    analytic.StartLevel();  // ignored: no second event, no timer reset
    loop.SetApplicationPaused(true);
    run(5);
    loop.SetApplicationPaused(false);
    loop.SetApplicationFocus(false);
    run(5);
    loop.SetApplicationFocus(true);
    run(10);
    analytic.FinishLevel(true);
    analytic.FinishLevel(true);

    ASSERT_EQ(recorder.Events().size(), 3u);
    EXPECT_EQ(recorder.Events()[0], Recorder::Progression(ProgressionStatus::Start, "Level 0"));
    EXPECT_EQ(recorder.Events()[1].name, "Levels:Duration:0");
    EXPECT_NEAR(recorder.Events()[1].value, 20.0f, 0.01f);
    EXPECT_EQ(recorder.Events()[2], Recorder::Progression(ProgressionStatus::Complete, "Level 0"));

    analytic.Dispose();
}
