#include <gtest/gtest.h>

#include <climits>

#include "game/flow/AnalyticService.h"
#include "game/progress/LevelResultService.h"
#include "game/flow/LevelService.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"
#include "game/upgrades/UpgradeValuesService.h"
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

    // The values must be in the store before Load, which copies them into the counters.
    void SetUp() override {
        store.SetInt("MONEY", 10);
        store.SetInt("LEVELINDEX", 7);
        storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
        storage->Load();
    }
};

// A frame loop, an analytics recorder and the analytic service on a loaded storage.
struct AnalyticWorld {
    // The order is a dependency chain: Loaded() creates an object in the current scene and reads
    // the current store, and the analytic service needs the result. Moving `storage` above the
    // scopes would break it.
    Engine::FrameLoop loop;
    Engine::Current<Engine::FrameLoop>::Scope loopScope{&loop};
    Recorder recorder;
    Engine::Current<Engine::Analytics::IAnalyticsSink>::Scope sinkScope{&recorder};
    Engine::MemoryKeyValueStore store;
    Engine::Current<Engine::IKeyValueStore>::Scope storeScope{&store};
    Engine::Scene scene;
    Engine::Current<Engine::Scene>::Scope sceneScope{&scene};
    StorageService* storage = Loaded();
    AnalyticService analytic{*storage};

    // The destructor body runs before the members are destroyed, so the service lets go while the
    // loop and recorder still exist.
    ~AnalyticWorld() { analytic.Dispose(); }
    // Steps of a tenth of a second, with the count rounded so that a float just under a whole
    // number loses no step.
    void Run(float seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) loop.Step(0.1f);
    }

private:
    static StorageService* Loaded() {
        auto* storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
        storage->Load();
        return storage;
    }
};

}  // namespace

TEST_F(StorageFixture, StorageLoadsTheFiveCountersUnderTheirKeysAndWritesEveryChange) {
    EXPECT_EQ(storage->Money.Value(), 10);
    EXPECT_EQ(storage->LevelIndex.Value(), 7);
    // This key was never stored, so the counter starts at 0.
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
    // A new subscriber gets the present value at once, which is why the list begins with 10 before
    // any change.
    auto sub = wallet.Money().Subscribe([&](int m) { seen.push_back(m); });
    EXPECT_TRUE(wallet.HasEnough(10));
    EXPECT_FALSE(wallet.HasEnough(11));
    wallet.Add(5);
    wallet.Withdraw(3);
    // Asks for 100 with 12 in the wallet: it takes what is there and stops at 0 instead of
    // refusing.
    wallet.Withdraw(100);
    EXPECT_EQ(seen, (std::vector<int>{10, 15, 12, 0}));
    EXPECT_EQ(store.GetInt("MONEY"), 0);
}

// A hand-edited save: negatives load as 0, and every change at the top of the range stays there.
TEST_F(StorageFixture, HandEditedCountersLoadClampedAndChangesSaturate) {
    struct Case {
        int stored;
        int loaded;
        int afterIncrease;  // one more coin, the next level, one upgrade level
    };
    const Case cases[] = {
        {-5, 0, 1}, {INT_MIN, 0, 1}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX - 1, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char* key : {"LEVELINDEX", "MONEY", "POWERLEVEL", "RATELEVEL", "RANGELEVEL"})
            store.SetInt(key, c.stored);
        storage->Load();
        for (auto* counter :
             {&storage->LevelIndex, &storage->Money, &storage->PowerLevel, &storage->RateLevel, &storage->RangeLevel})
            EXPECT_EQ(counter->Value(), c.loaded);

        Wallet wallet(*storage);
        wallet.Add(1);
        EXPECT_EQ(storage->Money.Value(), c.afterIncrease);
        LevelRewardsConfig noReward;
        noReward._rewards = {0};
        LevelResultService result(noReward, *storage);
        result.RecordCompletion();
        ASSERT_TRUE(result.TakeReward());
        EXPECT_EQ(storage->LevelIndex.Value(), c.afterIncrease);
        UpgradesStorageConfig tables;
        UpgradeValuesService(*storage, tables).Upgrade(UpgradeType::Rate, 1);
        EXPECT_EQ(storage->RateLevel.Value(), c.afterIncrease);
        EXPECT_EQ(store.GetInt("RATELEVEL"), c.afterIncrease);
    }
    Wallet wallet(*storage);
    wallet.Withdraw(INT_MAX);
    wallet.Withdraw(INT_MAX);  // no wrap from the bottom to the top
    EXPECT_EQ(storage->Money.Value(), 0);
    wallet.Add(INT_MIN);
    EXPECT_EQ(storage->Money.Value(), 0);
}

// A completed level goes to the save with its reward pending in one write; taking the reward pays
// it and moves on in one more, the quiet moment for the save to fold its journal. Writes are
// counted as the store sees them: one batch each, with nothing written outside it.
TEST_F(StorageFixture, CompletionAndRewardAreOneWriteEachAndTheRewardIsPaidOnce) {
    struct CountingStore : Engine::MemoryKeyValueStore {
        int checkpoints = 0, batches = 0, depth = 0, loose = 0;
        void Checkpoint() override { ++checkpoints; }
        void BeginBatch() override { batches += depth++ == 0; }
        void EndBatch() override { --depth; }
        void SetInt(const std::string& key, int value) override {
            loose += depth == 0;
            MemoryKeyValueStore::SetInt(key, value);
        }
    } counting;
    counting.SetInt("LEVELINDEX", 7);
    counting.SetInt("MONEY", 10);
    counting.loose = 0;
    Engine::Current<Engine::IKeyValueStore>::Scope scope(&counting);
    storage->Load();
    LevelRewardsConfig rewards;
    rewards._rewards = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    LevelResultService result(rewards, *storage);
    EXPECT_FALSE(result.TakeReward()) << "nothing completed, nothing to take";

    result.RecordCompletion();
    EXPECT_EQ(counting.batches, 1);
    EXPECT_TRUE(result.HasPendingReward());
    EXPECT_EQ(counting.GetInt("LEVELINDEX"), 7) << "the index moves on only with the reward";
    EXPECT_EQ(counting.GetInt("PENDINGREWARD"), 80);
    EXPECT_EQ(result.LevelReward(), 80);
    result.RecordCompletion();
    EXPECT_EQ(counting.batches, 1) << "a second completion of the same level writes nothing";

    // A relaunch reads the same save: the pending reward is there to be taken, once.
    StorageService* relaunched = Engine::GameObject::Create("Relaunched")->AddComponent<StorageService>();
    relaunched->Load();
    LevelResultService again(rewards, *relaunched);
    EXPECT_TRUE(again.HasPendingReward());
    EXPECT_TRUE(again.TakeReward());
    EXPECT_EQ(counting.batches, 2);
    EXPECT_EQ(counting.checkpoints, 1);
    EXPECT_EQ(counting.loose, 0) << "every write went in a batch";
    EXPECT_EQ(counting.GetInt("LEVELINDEX"), 8);
    EXPECT_EQ(counting.GetInt("MONEY"), 90);
    EXPECT_FALSE(again.TakeReward());
    EXPECT_EQ(counting.GetInt("MONEY"), 90);
    EXPECT_EQ(again.LevelReward(), 90) << "nothing pending: the reward of the level now on";

    // A marker of another level (a save edited by hand) pays nothing.
    counting.SetInt("COMPLETEDLEVEL", 3);
    counting.SetInt("PENDINGREWARD", 1000);
    relaunched->Load();
    EXPECT_FALSE(again.TakeReward());
    EXPECT_EQ(counting.GetInt("MONEY"), 90);
}

TEST_F(StorageFixture, RewardIsReadForTheCurrentIndexAndClampedToTheList) {
    LevelRewardsConfig rewards;
    rewards._rewards = {10, 20, 30};
    LevelResultService result(rewards, *storage);
    // Indexes outside the list take the nearest end: -4 reads the first reward, 7 the last of the
    // three.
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
    // Subscribing after the first commit shows that, unlike the wallet's money, this event gives a
    // late listener nothing.
    auto sub = result.Complete.Subscribe([&](Engine::Rx::Unit) { ++completions; });
    result.CommitLevelCompletion();
    EXPECT_EQ(completions, 1);
}

TEST(AnalyticServiceTest, RunDurationLeavesOutPausesAndEventsComeInOrder) {
    AnalyticWorld world;
    auto& loop = world.loop;
    auto& recorder = world.recorder;
    auto& analytic = world.analytic;
    analytic.FinishLevel(true);  // never started: nothing sent
    EXPECT_TRUE(recorder.Events().empty());

    // At this scale 20 s of real time are 5 s of game time, so timing by the game clock would fail
    // the duration check clearly.
    loop.SetTimeScale(0.25f);  // real seconds count, not game seconds
    analytic.StartLevel();
    world.Run(10);
    analytic.StartLevel();  // ignored: no second event, no timer reset
    loop.SetApplicationPaused(true);
    world.Run(5);
    loop.SetApplicationPaused(false);
    loop.SetApplicationFocus(false);
    // Focus loss alone, without a pause, must stop the timer as well. Of the 30 s stepped, two
    // stretches of 5 s are left out, which gives 20.
    world.Run(5);
    loop.SetApplicationFocus(true);
    world.Run(10);
    analytic.FinishLevel(true);
    // The run is already closed, so a second finish adds no event; the count of three below
    // depends on it.
    analytic.FinishLevel(true);

    ASSERT_EQ(recorder.Events().size(), 3u);
    EXPECT_EQ(recorder.Events()[0], Recorder::Progression(ProgressionStatus::Start, "Level 0"));
    EXPECT_EQ(recorder.Events()[1].name, "Levels:Duration:0");
    EXPECT_NEAR(recorder.Events()[1].value, 20.0f, 0.01f);
    EXPECT_EQ(recorder.Events()[2], Recorder::Progression(ProgressionStatus::Complete, "Level 0"));
}

// A minimised window sends both a pause and a focus loss, in either order, and ends them in
// either order: the stretch between is left out once. 10 s played, 5 s away, 10 s played.
TEST(AnalyticServiceTest, DurationLeavesOutAStretchOnceWhenPauseAndFocusLossOverlap) {
    enum Event { Pause, Resume, Blur, Focus };
    struct Case {
        const char* label;
        std::vector<Event> away;  // sent after the first 10 s
        std::vector<Event> back;  // sent after the 5 s away
        float duration;
    };
    const std::vector<Case> cases = {
        {"pause, then focus loss; ends in the same order", {Pause, Blur}, {Resume, Focus}, 20},
        {"focus loss, then pause; ends in the other order", {Blur, Pause}, {Resume, Focus}, 20},
        {"pause sent twice", {Pause, Pause, Blur}, {Focus, Resume, Resume}, 20},
        {"back in focus but still paused", {Pause, Blur}, {Focus}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AnalyticWorld world;
        auto send = [&](const std::vector<Event>& events) {
            for (Event e : events) {
                if (e == Pause || e == Resume)
                    world.loop.SetApplicationPaused(e == Pause);
                else
                    world.loop.SetApplicationFocus(e == Focus);
            }
        };
        world.analytic.StartLevel();
        world.Run(10);
        send(c.away);
        world.Run(5);
        send(c.back);
        world.Run(10);
        world.analytic.FinishLevel(true);
        ASSERT_EQ(world.recorder.Events().size(), 3u);
        EXPECT_NEAR(world.recorder.Events()[1].value, c.duration, 0.01f);
    }
}
