#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelService.h"
#include "game/flow/StorageService.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/HeadlessWorld.h"
#include "support/Steering.h"

using namespace Varnik;
using State = GameStateMachine::State;
namespace fs = std::filesystem;

namespace {
const Engine::Vector2 OpenField{360, 700};
}

// The first level, played headless through the real composition root on a real save file: the
// first tap starts the run, drags steer through the strips, the finish completes the level.
TEST(PlayLevelTest, SteeringThroughTheStripsFillsTheTubeAndTheFinishCompletesTheLevel) {
    fs::path save = fs::temp_directory_path() / ("varnik-play-" + std::to_string(std::random_device{}()) + ".db");
    {
        auto store = Engine::SqliteKeyValueStore::Open(save);
        Testing::HeadlessWorld world(store.get());
        world.Start();
        auto& machine = world.Resolve<GameStateMachine>();
        ASSERT_EQ(machine.CurrentState(), State::MainMenu);

        world.input.Tap(OpenField);
        world.Step(3);
        ASSERT_EQ(machine.CurrentState(), State::Game);

        auto& capacity = world.Resolve<ToothPasteCapacity>();
        Testing::StripSteering steering(world, 2.5f, 2.5f);
        float seconds = 0;
        while (machine.CurrentState() == State::Game && seconds < 60) {
            steering.Frame();
            world.Step();
            seconds += App::GameSession::FrameTime;
        }
        steering.Release();
        ASSERT_EQ(machine.CurrentState(), State::Result) << "the finish was not reached in " << seconds << " s";
        EXPECT_GT(seconds, 20.0f);
        EXPECT_LT(seconds, 40.0f);
        EXPECT_GE(capacity.Value().Value(), 100.0f) << "steering through every strip fills the tube";
        world.Step(10);
    }
    fs::remove(save);
    fs::remove(fs::path(save.string() + "-wal"));
    fs::remove(fs::path(save.string() + "-shm"));
}
