/*
 * Drives the whole game through its states, from the main menu to a run, the result and back to a
 * fresh level. Each test starts a headless world, sends taps or calls services in it, steps frames
 * so that input is taken up, and then reads the state machine, the analytics events or the scene.
 * The world has to be started before services are resolved from it, and a store with saved values
 * is filled before that.
 */
#include <gtest/gtest.h>

#include "game/flow/GameStateMachine.h"
#include "game/level/Level.h"
#include "game/progress/LevelResultService.h"
#include "game/flow/LevelService.h"
#include "game/level/GamePause.h"
#include "game/ui/WinscreenUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "game/progress/StorageService.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using Engine::Analytics::ProgressionStatus;
using Engine::Analytics::Recorder;
using State = GameStateMachine::State;

namespace {
// Somewhere in the 3D view, away from every UI element.
const Engine::Vector2 OpenField{360, 700};

// Looks under every root of the current scene, so a copy left behind by an earlier build is
// counted too. Needs a living world, which provides that scene.
size_t LevelCopies() {
    size_t count = 0;
    for (auto& root : Engine::Current<Engine::Scene>::Ref().Roots())
        count += root->GetComponentsInChildren<Level>(true).size();
    return count;
}
}  // namespace

TEST(GameFlowTest, StartsInTheMainMenuWithTheStoredProgressAndOneLevel) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("MONEY", 77);
    store.SetInt("LEVELINDEX", 2);
    Testing::HeadlessWorld world(&store);
    world.Start();

    auto& machine = world.Resolve<GameStateMachine>();
    EXPECT_EQ(machine.CurrentState(), State::MainMenu);
    EXPECT_EQ(world.Resolve<StorageService>().Money.Value(), 77);
    ASSERT_NE(world.Resolve<LevelService>().Current(), nullptr);
    // The interface and the class resolve to one object, so code asking for either sees the same
    // current level.
    EXPECT_EQ(&world.Resolve<LevelService>(), &static_cast<LevelService&>(world.Resolve<ILevelProvider>()));

    world.Step(30);
    EXPECT_EQ(machine.CurrentState(), State::MainMenu);
    EXPECT_TRUE(world.analytics.Events().empty());
}

TEST(GameFlowTest, ATapOutsideTheUiStartsTheRunAndCompletionEndsIt) {
    Testing::HeadlessWorld world;
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();

    world.input.Tap(OpenField);
    world.Step(3);
    ASSERT_EQ(machine.CurrentState(), State::Game);
    ASSERT_EQ(world.analytics.Events().size(), 1u);
    EXPECT_EQ(world.analytics.Events()[0], Recorder::Progression(ProgressionStatus::Start, "Level 0"));

    // The menu's input check went with the menu: a second tap changes nothing.
    world.input.Tap(OpenField);
    world.Step(3);
    EXPECT_EQ(world.analytics.Events().size(), 1u);

    world.RunFor(1.5f);
    auto& result = world.Resolve<LevelResultService>();
    result.CommitLevelCompletion();
    // No step in between: the change of state happens inside the call.
    EXPECT_EQ(machine.CurrentState(), State::Result);
    result.CommitLevelCompletion();  // the Game state's subscription is gone

    const auto& events = world.analytics.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].name, "Levels:Duration:0");
    // The few frames stepped around the taps count as well, which the tolerance of 0.1 takes up.
    EXPECT_NEAR(events[1].value, 1.5f, 0.1f);
    EXPECT_EQ(events[2], Recorder::Progression(ProgressionStatus::Complete, "Level 0"));
}

// What views hear: the state they subscribe in at once, then every state entered, in order, also
// those the flow passes through within one call (loading a level on the way to the menu).
TEST(GameFlowTest, TheStateStreamTellsEveryStateEnteredInOrder) {
    Testing::HeadlessWorld world;
    world.Start();
    std::vector<State> heard;
    auto subscription = world.Resolve<IGameFlowStateProvider>().StateStream().Subscribe(
        [&heard](const State& state) { heard.push_back(state); });
    EXPECT_EQ(heard, std::vector<State>{State::MainMenu});

    world.input.Tap(OpenField);
    world.Step(3);
    world.Resolve<GamePause>().Restart();  // back to a fresh copy of the level, in the menu
    world.input.Tap(OpenField);
    world.Step(3);
    world.Resolve<LevelResultService>().CommitLevelCompletion();
    world.RunFor(3.5f);
    auto& button = *world.Resolve<WinscreenUI>()._button;
    world.input.Tap(Engine::UI::Canvas::WorldRectOf(*button.GetGameObject().GetRectTransform()).Center());
    world.Step(5);
    // By cause: MainMenu on subscribing, Game from the first tap, LoadLevel and MainMenu from
    // Restart, Game from the second tap, Result from the completion, LoadLevel and MainMenu from
    // the win screen's button.
    EXPECT_EQ(heard, (std::vector<State>{State::MainMenu, State::Game, State::LoadLevel, State::MainMenu, State::Game,
                                         State::Result, State::LoadLevel, State::MainMenu}));
    EXPECT_EQ(world.Resolve<GameStateMachine>().CurrentState(), heard.back());
    // The callback writes to heard, which is destroyed before world, so the subscription must end
    // while both still exist.
    subscription->Dispose();
}

TEST(GameFlowTest, BuildingALevelAgainLeavesExactlyOneCopy) {
    Testing::HeadlessWorld world;
    world.Start();
    auto& levels = world.Resolve<LevelService>();
    Level* first = levels.Current();
    levels.BuildLevel();
    levels.BuildLevel();
    // Counting waits for a frame, so that the copies replaced by the two builds are gone from the
    // scene.
    world.Step();
    EXPECT_NE(levels.Current(), first);
    EXPECT_EQ(LevelCopies(), 1u);
}
