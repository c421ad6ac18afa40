// The pause of a run, played through its buttons: it freezes the run and resume carries on where
// it stood; restart plays the level again from its start with the stored progress exactly as it
// was when the run began; losing focus pauses too.
#include <gtest/gtest.h>

#include <functional>

#include "app/Autoplay.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/level/GamePause.h"
#include "game/level/Level.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStagesContainer.h"
#include "game/progress/LevelResultService.h"
#include "game/progress/StorageService.h"
#include "game/stages/LevelStageTransitors.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "game/ui/PauseScreenUI.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

constexpr int LevelWithEveryStageKind = 2;

// The game with the bot at the controls, until the tests take them.
struct PlayedRun {
    Engine::MemoryKeyValueStore store;
    Testing::HeadlessWorld world{&store};
    App::Autoplay bot{world.Session(), world.input};
    int shown = 0, landed = 0;  // money labels of the run under way
    Engine::Rx::CompositeDisposable subscriptions;

    PlayedRun() {
        store.SetInt("LEVELINDEX", LevelWithEveryStageKind);
        store.SetInt("MONEY", 40);
        world.Start();
        auto& labels = world.Resolve<GameStatsLabelsUI>();
        subscriptions.Add(labels.MoneyLabelShown.Subscribe([this](int) { ++shown; }));
        subscriptions.Add(labels.MoneyLabelLanded.Subscribe([this](int) { ++landed; }));
    }
    ~PlayedRun() { subscriptions.Dispose(); }

    State Now() { return world.Resolve<GameStateMachine>().CurrentState(); }
    TrackAgent& Agent() { return *world.Resolve<CharacterContainerService>().Character()->Agent(); }
    int Money() { return store.GetInt("MONEY", 0); }
    PauseScreenUI& Screen() { return *world.Session().SceneRoot()->GetComponentInChildren<PauseScreenUI>(true); }

    // The bot plays until `done` holds (false if the level ended first).
    bool PlayUntil(const std::function<bool()>& done, int frames = 60 * 120) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            bot.Frame();
            world.Step();
        }
        return done();
    }
    bool StartRun() {
        return PlayUntil([this] { return Now() == State::Game; });
    }
    // A tap on the button's centre, as a finger would (the bot's steering finger lifted first):
    // down one frame, up the next.
    void TapButton(Engine::UI::Button& button) {
        bot.ReleaseFinger();
        world.Step(2);
        ASSERT_TRUE(button.GetGameObject().ActiveInHierarchy()) << button.GetGameObject().Name() << " is hidden";
        auto* canvas = Engine::UI::Canvas::RootOf(button.GetGameObject());
        ASSERT_NE(canvas, nullptr);
        canvas->UpdateLayout();
        world.input.Tap(Engine::UI::Canvas::WorldRectOf(*button.GetGameObject().GetRectTransform()).Center());
        world.Step(3);
    }
    bool PanelShown() { return Screen()._panel->GetGameObject().ActiveInHierarchy(); }
};

}  // namespace

TEST(PauseTest, PausingFreezesTheRunAndResumingCarriesOnWhereItStood) {
    PlayedRun run;
    ASSERT_TRUE(run.StartRun());
    const float runStart = Engine::Time::unscaledTime();
    run.world.Step(2);
    EXPECT_TRUE(run.Screen()._pauseButton->GetGameObject().ActiveInHierarchy());
    // A money label on its way to the display, the tube steered off the middle.
    ASSERT_TRUE(run.PlayUntil([&] { return run.shown > run.landed; }));
    run.TapButton(*run.Screen()._pauseButton);
    auto& pause = run.world.Resolve<GamePause>();
    ASSERT_TRUE(pause.Paused().Value());
    const float pausedAt = Engine::Time::unscaledTime();
    EXPECT_TRUE(run.PanelShown());
    EXPECT_FALSE(run.Screen()._pauseButton->GetGameObject().ActiveInHierarchy());

    const double percent = run.Agent().Percent();
    const float horizontal = run.Agent().Horizontal();
    const int money = run.Money(), landed = run.landed;
    const float capacity = run.world.Resolve<ToothPasteCapacity>().Value().Value();
    const float gameTime = Engine::Time::time();
    // Ten seconds with a finger dragging across the screen: nothing moves, nothing is paid.
    run.world.input.Press({100, 600});
    for (int i = 0; i < 10; ++i) run.world.input.Drag({620, 600}, 30).Drag({100, 600}, 30);
    run.world.Step(600);
    run.world.input.Release();
    run.world.Step(2);
    EXPECT_EQ(run.Agent().Percent(), percent);
    EXPECT_EQ(run.Agent().Horizontal(), horizontal);
    EXPECT_EQ(run.Money(), money);
    EXPECT_EQ(run.landed, landed);
    EXPECT_EQ(run.world.Resolve<ToothPasteCapacity>().Value().Value(), capacity);
    EXPECT_EQ(Engine::Time::time(), gameTime);
    EXPECT_EQ(run.Now(), State::Game);

    run.TapButton(*run.Screen()._resumeButton);
    EXPECT_FALSE(pause.Paused().Value());
    const float pausedFor = Engine::Time::unscaledTime() - pausedAt;
    EXPECT_FALSE(run.PanelShown());
    run.world.Step(120);
    EXPECT_GT(run.Agent().Percent(), percent);
    EXPECT_GT(run.landed, landed) << "the label in flight lands once the run goes on";
    EXPECT_GT(run.Money(), money);
    // And the level still plays to its end; the time it reports leaves the pause out.
    ASSERT_TRUE(run.PlayUntil([&] { return run.world.Session().LevelsCompleted() == 1; }));
    const float played = Engine::Time::unscaledTime() - runStart;
    float reported = -1;
    for (const auto& e : run.world.analytics.Events())
        if (e.kind == Engine::Analytics::Recorder::Kind::Design) reported = e.value;
    EXPECT_NEAR(reported, played - pausedFor, 0.1f);
}

TEST(PauseTest, LosingFocusPausesARunAndOnlyARun) {
    PlayedRun run;
    auto& loop = Engine::Time::Loop();
    auto& pause = run.world.Resolve<GamePause>();
    // In the menu there is no run to pause.
    loop.SetApplicationFocus(false);
    loop.SetApplicationFocus(true);
    EXPECT_FALSE(pause.Paused().Value());

    ASSERT_TRUE(run.StartRun());
    run.world.Step(60);
    loop.SetApplicationFocus(false);
    EXPECT_TRUE(pause.Paused().Value());
    loop.SetApplicationFocus(true);
    const double percent = run.Agent().Percent();
    run.world.Step(60);
    // Back in focus, the panel waits for the player.
    EXPECT_TRUE(pause.Paused().Value());
    EXPECT_TRUE(run.PanelShown());
    EXPECT_EQ(run.Agent().Percent(), percent);

    // A hidden page or minimised window the same.
    run.TapButton(*run.Screen()._resumeButton);
    loop.SetApplicationPaused(true);
    loop.SetApplicationPaused(false);
    EXPECT_TRUE(pause.Paused().Value());
}

// Restart at any point of a run: the stored progress is what it was when the run began (the
// money its pickups paid is taken back, labels still in flight pay nothing), the run's own values
// start afresh, and the level played again pays exactly once what it pays.
enum class RestartPoint { BeforeAnyPickup, AfterCoinsPaid, WithALabelInFlight, DuringAStageTransition };
void PrintTo(RestartPoint p, std::ostream* os) { *os << static_cast<int>(p); }

class RestartTest : public testing::TestWithParam<RestartPoint> {};

TEST_P(RestartTest, StartsTheLevelAfreshAndKeepsTheProgressExact) {
    PlayedRun run;
    ASSERT_TRUE(run.StartRun());
    const int moneyAtStart = run.Money();
    const int levelIndex = run.store.GetInt("LEVELINDEX", -1);
    const int power = run.store.GetInt("POWERLEVEL", 0), rate = run.store.GetInt("RATELEVEL", 0),
              range = run.store.GetInt("RANGELEVEL", 0);
    auto& stats = run.world.Resolve<GameUpgradeValuesService>();
    const float runPower = stats.Power(), runRate = stats.Rate(), runRange = stats.Range();
    auto& stages = run.world.Resolve<LevelStagesTransitionService>();
    auto transitioning = [&] { return stages.CurrentStage() && run.Agent().Track() != stages.CurrentStage()->Track(); };
    switch (GetParam()) {
    case RestartPoint::BeforeAnyPickup: run.world.Step(30); break;
    case RestartPoint::AfterCoinsPaid:
        ASSERT_TRUE(run.PlayUntil([&] { return run.landed > 0 && run.shown == run.landed; }));
        break;
    case RestartPoint::WithALabelInFlight:
        ASSERT_TRUE(run.PlayUntil([&] { return run.landed > 0 && run.shown > run.landed; }));
        break;
    case RestartPoint::DuringAStageTransition:
        ASSERT_TRUE(run.PlayUntil([&] { return run.world.Resolve<ToothPasteCapacity>().Value().Value() > 0; }));
        ASSERT_TRUE(run.PlayUntil(transitioning));
        run.world.Step(20);
        ASSERT_TRUE(transitioning());
        break;
    }
    ASSERT_EQ(run.Now(), State::Game);
    if (GetParam() == RestartPoint::AfterCoinsPaid || GetParam() == RestartPoint::WithALabelInFlight) {
        ASSERT_GT(run.Money(), moneyAtStart);
    }

    run.TapButton(*run.Screen()._pauseButton);
    run.TapButton(*run.Screen()._restartButton);
    EXPECT_EQ(run.Now(), State::MainMenu);
    EXPECT_FALSE(run.world.Resolve<GamePause>().Paused().Value());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(run.PanelShown());

    // Three seconds in the menu: whatever the aborted run left under way has ended, unpaid.
    run.world.Step(180);
    EXPECT_EQ(run.Now(), State::MainMenu);
    EXPECT_EQ(run.Money(), moneyAtStart);
    EXPECT_EQ(run.store.GetInt("LEVELINDEX", -1), levelIndex);
    EXPECT_EQ(run.store.GetInt("POWERLEVEL", 0), power);
    EXPECT_EQ(run.store.GetInt("RATELEVEL", 0), rate);
    EXPECT_EQ(run.store.GetInt("RANGELEVEL", 0), range);
    // The run's own values start afresh, on the level's first stage, the tube at its start.
    EXPECT_EQ(run.world.Resolve<ToothPasteCapacity>().Value().Value(), 0.0f);
    EXPECT_EQ(stats.Power(), runPower);
    EXPECT_EQ(stats.Rate(), runRate);
    EXPECT_EQ(stats.Range(), runRange);
    Level* level = run.world.Resolve<LevelService>().Current();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(stages.CurrentStage(), level->StagesContainer()->FirstStage());
    EXPECT_EQ(run.Agent().Track(), stages.CurrentStage()->Track());
    EXPECT_EQ(run.Agent().Percent(), 0.0);
    // Nothing of a glide under way at the restart moves the tube or the camera off the start.
    const Engine::Vector3 start = StageStartPoint(*stages.CurrentStage());
    EXPECT_LT(
        glm::distance(run.world.Resolve<CharacterContainerService>().Character()->GetTransform().Position(), start),
        1e-3f);
    auto& camera = run.world.Resolve<CameraService>();
    EXPECT_LT(glm::distance(camera.GetTransform().Position(), camera.PosePosition(run.Agent().CurrentSample())), 1e-3f);

    // Played again to the end and through the win screen: the money is what this one run pays.
    ASSERT_TRUE(run.StartRun());
    const int moneyAtSecondStart = run.Money();
    run.shown = run.landed = 0;
    int landedValue = 0;
    auto landing = run.world.Resolve<GameStatsLabelsUI>().MoneyLabelLanded.Subscribe([&](int v) { landedValue += v; });
    ASSERT_TRUE(run.PlayUntil([&] { return run.world.Session().LevelsCompleted() == 1; }));
    const int reward = run.world.Resolve<LevelResultService>().LevelReward();
    ASSERT_TRUE(run.PlayUntil([&] { return run.Now() == State::MainMenu; }));
    landing->Dispose();
    EXPECT_GT(landedValue, 0);
    EXPECT_EQ(run.landed, run.shown);
    EXPECT_EQ(run.Money(), moneyAtSecondStart + landedValue + reward);
    EXPECT_EQ(run.store.GetInt("LEVELINDEX", -1), levelIndex + 1);
}

INSTANTIATE_TEST_SUITE_P(Points, RestartTest,
                         testing::Values(RestartPoint::BeforeAnyPickup, RestartPoint::AfterCoinsPaid,
                                         RestartPoint::WithALabelInFlight, RestartPoint::DuringAStageTransition),
                         [](const testing::TestParamInfo<RestartPoint>& info) {
                             switch (info.param) {
                             case RestartPoint::BeforeAnyPickup: return std::string("BeforeAnyPickup");
                             case RestartPoint::AfterCoinsPaid: return std::string("AfterCoinsPaid");
                             case RestartPoint::WithALabelInFlight: return std::string("WithALabelInFlight");
                             case RestartPoint::DuringAStageTransition: return std::string("DuringAStageTransition");
                             }
                             return std::string();
                         });
