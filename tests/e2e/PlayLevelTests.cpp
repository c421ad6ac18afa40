#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelService.h"
#include "game/progress/StorageService.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/shooting/ToothProps.h"
#include "game/level/LevelStage.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "platform/render/Camera.h"
#include "game/ui/WinscreenUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/HeadlessWorld.h"
#include "app/Autoplay.h"

using namespace Varnik;
using State = GameStateMachine::State;
namespace fs = std::filesystem;

namespace {
const Engine::Vector2 OpenField{360, 700};

Engine::Vector2 CentreOf(Engine::Component& ui) {
    return Engine::UI::Canvas::WorldRectOf(*ui.GetGameObject().GetRectTransform()).Center();
}
}  // namespace

// The first level, played headless through the real composition root on a real save file: the
// first tap starts the run, drags steer through the strips, the finish completes the level, the
// win screen comes after 2 s of game time and its button pays the reward and builds the next level.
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
        // While the tube runs, the bot's hand steers: a finger held down, dragged toward each strip.
        App::Autoplay hand(world.Session(), world.input);
        float seconds = 0, most = 0;
        while (machine.CurrentState() == State::Game && seconds < 60) {
            hand.Frame();
            world.Step();
            seconds += App::GameSession::FrameTime;
            most = std::max(most, capacity.Value().Value());
        }
        hand.ReleaseFinger();
        ASSERT_EQ(machine.CurrentState(), State::Result) << "the finish was not reached in " << seconds << " s";
        EXPECT_GT(seconds, 20.0f);
        EXPECT_LT(seconds, 40.0f);
        EXPECT_GE(most, 100.0f) << "steering through every strip fills the tube";
        EXPECT_EQ(capacity.Value().Value(), 0.0f) << "the mouth after the strips spends the paste";

        // The win screen waits 2 s of game time; its button does nothing before it shows.
        auto& winscreen = world.Resolve<WinscreenUI>();
        world.RunFor(1.8f);
        EXPECT_FALSE(winscreen.GetGameObject().ActiveInHierarchy());
        world.RunFor(1.5f);
        ASSERT_TRUE(winscreen.GetGameObject().ActiveInHierarchy());
        world.RunFor(1.5f);  // past its entry animation

        auto& levels = world.Resolve<LevelService>();
        Level* played = levels.Current();
        auto& storage = world.Resolve<StorageService>();
        const int earned = storage.Money.Value();  // the teeth cleaned and shot on the way
        EXPECT_GT(earned, 0);
        world.input.Tap(CentreOf(*winscreen._button));
        world.Step(30);
        EXPECT_EQ(machine.CurrentState(), State::MainMenu);
        EXPECT_EQ(storage.Money.Value(), earned + 60);
        EXPECT_EQ(storage.LevelIndex.Value(), 1);
        ASSERT_NE(levels.Current(), nullptr);
        EXPECT_NE(levels.Current(), played);
        EXPECT_EQ(levels.Current()->GetGameObject().Name(), "Level 2");
    }
    {
        auto reopened = Engine::SqliteKeyValueStore::Open(save);
        EXPECT_GT(reopened->GetInt("MONEY"), 60);
        EXPECT_EQ(reopened->GetInt("LEVELINDEX"), 1);
    }
    fs::remove(save);
    fs::remove(fs::path(save.string() + "-wal"));
    fs::remove(fs::path(save.string() + "-shm"));
}

// A level of all four stage kinds, played by the bot through the real composition root: the clean
// stage pays for the teeth the tube cleans, the shoot stages pay for the teeth it shoots clean.
TEST(PlayLevelTest, AllFourStageKindsPlayThroughAndCleaningAndShootingBothPay) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", 2);
    Testing::HeadlessWorld world(&store);
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();
    auto& stages = world.Resolve<LevelStagesTransitionService>();
    auto& storage = world.Resolve<StorageService>();
    App::Autoplay bot(world.Session(), world.input);

    std::vector<LevelStageType> seen;
    for (int frame = 0; frame < 60 * 120 && world.Session().LevelsCompleted() == 0; ++frame) {
        bot.Frame();
        world.Step();
        if (machine.CurrentState() != State::Game || !stages.CurrentStage()) continue;
        LevelStageType type = stages.CurrentStage()->Type();
        if (seen.empty() || seen.back() != type) seen.push_back(type);
    }
    ASSERT_EQ(world.Session().LevelsCompleted(), 1);
    EXPECT_EQ(seen, (std::vector<LevelStageType>{LevelStageType::Collect, LevelStageType::Clean, LevelStageType::Shoot,
                                                 LevelStageType::FinalShoot}));
    world.RunFor(1.6f);  // the last money labels land

    // Every clean tooth paid its reward once: the mouth's by cleaning, the others by shooting.
    int cleaned = 0, shot = 0, rewards = 0;
    Engine::GameObject& level = world.Resolve<LevelService>().Current()->GetGameObject();
    for (auto* tooth : level.GetComponentsInChildren<MouthToothProps>(true))
        if (tooth->Data().IsClear()) ++cleaned, rewards += tooth->Reward();
    for (auto* tooth : level.GetComponentsInChildren<ToothProps>(true))
        if (tooth->Data().IsClear()) ++shot, rewards += tooth->Reward();
    EXPECT_GT(cleaned, 0) << "cleaning cleaned nothing";
    EXPECT_GT(shot, 0) << "shooting cleaned nothing";
    EXPECT_EQ(storage.Money.Value(), rewards);
}

// Running into a dirty final tooth ends the level at once; the tooth jumps onto the tube's spot.
// Level 16's final tooth is far too tough for a tube without upgrades.
TEST(PlayLevelTest, ADirtyFinalToothCompletesTheLevelAndLandsWhereTheTubeStood) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", 15);
    Testing::HeadlessWorld world(&store);
    world.Start();
    App::Autoplay bot(world.Session(), world.input);
    for (int frame = 0; frame < 60 * 120 && world.Session().LevelsCompleted() == 0; ++frame) {
        bot.Frame();
        world.Step();
    }
    ASSERT_EQ(world.Session().LevelsCompleted(), 1);
    Engine::GameObject* level = &world.Resolve<LevelService>().Current()->GetGameObject();
    Engine::GameObject* tooth = level->Find("FinalShoot/FinalTooth");
    Engine::GameObject* finish = level->Find("FinalShoot/Finish/Trigger");
    ASSERT_TRUE(tooth && finish);
    EXPECT_TRUE(finish->ActiveSelf()) << "the level ended at the tooth, not at the finish line";

    Engine::Vector3 spot = world.Resolve<CharacterContainerService>().Character()->GetTransform().Position();
    world.RunFor(1.3f);
    Engine::Vector3 landed = tooth->GetTransform().Position();
    EXPECT_NEAR(landed.x, spot.x, 0.05f);
    EXPECT_NEAR(landed.y, spot.y, 0.05f);
    EXPECT_NEAR(landed.z, spot.z, 0.05f);
}

// The paste label over the tube faces the way the main camera looks, even when the camera is
// turned inside its rig.
TEST(PlayLevelTest, ThePasteLabelTakesTheMainCamerasYaw) {
    Testing::HeadlessWorld world;
    world.Start();
    world.input.Tap(OpenField);
    world.Step(3);
    ASSERT_EQ(world.Resolve<GameStateMachine>().CurrentState(), State::Game);
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->GetTransform().SetLocalRotation(Engine::Math::Euler(20.0f, 40.0f, 0.0f));
    world.Step(2);
    auto* label = world.Resolve<CharacterContainerService>()
                      .Character()
                      ->GetGameObject()
                      .GetComponentInChildren<ToothPasteCapacityLabel>();
    ASSERT_NE(label, nullptr);
    float cameraYaw = Engine::Math::ToEuler(camera->GetTransform().Rotation()).y;
    EXPECT_NEAR(Engine::Math::ToEuler(label->GetTransform().Rotation()).y, cameraYaw, 0.1f);
}
