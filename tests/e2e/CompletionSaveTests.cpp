// A completed level is never lost and its reward is paid exactly once, wherever the game is killed:
// the bot plays level 1 on a real save file in a child process that kills itself at a quit point;
// every relaunch then finds the level and the money that one payment gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autoplay.h"
#include "game/flow/GameStateMachine.h"
#include "game/progress/StorageService.h"
#include "game/ui/WinCelebrationUI.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/ui/Button.h"
#include "support/HeadlessWorld.h"
#include "support/RunProgram.h"

using namespace Varnik;
using State = GameStateMachine::State;
namespace fs = std::filesystem;

namespace {

constexpr int Level = 0;
constexpr int StartMoney = 25;

int RewardOf(int index) {
    std::ifstream in(VARNIK_SOURCE_DIR "/data/config/level_rewards.json");
    const auto rewards = nlohmann::json::parse(in).at("_rewards");
    return rewards.at(std::min<size_t>(size_t(index), rewards.size() - 1)).get<int>();
}

// What the game is doing, seen from the outside, at the end of a frame.
struct Moment {
    State state;
    bool winscreenReady;  // the win screen's button can be pressed
    int coinsInFlight;
    bool coinsFlown;   // coins have flown since the reward was taken
    bool rewardTaken;  // the win screen has been left
    long framesInGame;
};

struct QuitPoint {
    const char* name;
    std::function<bool(const Moment&)> now;
    bool completed;  // the level was complete when the game was killed
};

const QuitPoint QuitPoints[] = {
    {"during the run", [](const Moment& m) { return m.state == State::Game && m.framesInGame > 300; }, false},
    {"just after the finish", [](const Moment& m) { return m.state == State::Result && !m.winscreenReady; }, true},
    {"at the win screen", [](const Moment& m) { return m.state == State::Result && m.winscreenReady; }, true},
    {"during the coin flight", [](const Moment& m) { return m.rewardTaken && m.coinsInFlight > 0; }, true},
    {"after CONTINUE", [](const Moment& m) { return m.coinsFlown && m.coinsInFlight == 0; }, true},
};

// The bot plays level 1 on the save (and nothing after: once the reward is taken it only watches)
// until `quit` says now; the money then is written next to the save, and the process is killed
// with the save open, as a phone kills a tab. Without a quit point it ends normally once the
// coins have landed.
void PlayUntil(const fs::path& save, const QuitPoint* quit) {
    Engine::SqliteKeyValueStore store(save);
    Testing::HeadlessWorld world(&store);
    world.Start();
    App::Autoplay bot(world.Session(), world.input);
    auto& machine = world.Resolve<GameStateMachine>();
    auto& winscreen = world.Resolve<WinscreenUI>();
    auto* party = world.Session().SceneRoot()->GetComponentInChildren<WinCelebrationUI>(true);
    Moment m{State::Init, false, 0, false, false, 0};
    for (long frame = 0; frame < 90 * 60; ++frame) {
        if (!m.rewardTaken) bot.Frame();
        world.Step();
        const bool wasResult = m.state == State::Result;
        m.state = machine.CurrentState();
        m.winscreenReady = winscreen.GetGameObject().ActiveInHierarchy() && winscreen._button->IsInteractable();
        m.coinsInFlight = party ? party->CoinsInFlight() : 0;
        m.rewardTaken = m.rewardTaken || (wasResult && m.state != State::Result);
        m.coinsFlown = m.coinsFlown || (m.rewardTaken && m.coinsInFlight > 0);
        if (m.state == State::Game) ++m.framesInGame;
        if (quit && quit->now(m)) {
            std::ofstream(save.string() + ".money") << world.Resolve<StorageService>().Money.Value();
            kill(getpid(), SIGKILL);
        }
        if (!quit && m.coinsFlown && m.coinsInFlight == 0) return;
    }
}

// A fresh start on the save: its level and money, once the first frames have run.
std::pair<int, int> Relaunch(const fs::path& save) {
    Engine::SqliteKeyValueStore store(save);
    Testing::HeadlessWorld world(&store);
    world.Start();
    world.Step(5);
    EXPECT_EQ(world.Resolve<GameStateMachine>().CurrentState(), State::MainMenu);
    return {world.Resolve<StorageService>().LevelIndex.Value(), world.Resolve<StorageService>().Money.Value()};
}

void FreshSave(const fs::path& save) {
    Engine::SqliteKeyValueStore store(save);
    store.SetInt("LEVELINDEX", Level);
    store.SetInt("MONEY", StartMoney);
}

TEST(CompletionSave, AQuitAnywhereKeepsTheLevelAndPaysItsRewardExactlyOnce) {
    VarnikTest::TempDir dir;
    // The run as it goes when nobody quits: what one payment leaves.
    const fs::path reference = dir.path / "reference.db";
    FreshSave(reference);
    PlayUntil(reference, nullptr);
    const auto [levelAfter, moneyAfter] = Relaunch(reference);
    ASSERT_EQ(levelAfter, Level + 1);
    ASSERT_GE(moneyAfter, StartMoney + RewardOf(Level));

    for (const QuitPoint& quit : QuitPoints) {
        SCOPED_TRACE(quit.name);
        const fs::path save = dir.path / (std::string(quit.name) + ".db");
        FreshSave(save);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                PlayUntil(save, &quit);
            } catch (...) {
            }
            _exit(3);  // never got there
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the quit point never came (status " << status << ")";
        int moneyAtQuit = -1;
        std::ifstream(save.string() + ".money") >> moneyAtQuit;

        // Twice: a relaunch pays what is pending once, and the next one finds nothing more.
        for (int launch = 1; launch <= 2; ++launch) {
            SCOPED_TRACE("launch " + std::to_string(launch));
            const auto [level, money] = Relaunch(save);
            if (!quit.completed) {
                EXPECT_EQ(level, Level) << "the level is played again";
                EXPECT_EQ(money, moneyAtQuit) << "what the run had paid is kept, no reward";
                continue;
            }
            EXPECT_EQ(level, Level + 1) << "the completed level is not lost";
            EXPECT_EQ(money, moneyAfter) << "exactly one payment of the reward";
        }
    }
}

}  // namespace
