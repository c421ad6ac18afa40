// The desktop keys through the real game: confirm starts the run, a held arrow steers as a drag
// does, and confirm takes the reward on the win screen.
#include <gtest/gtest.h>

#include "app/KeyboardControls.h"
#include "game/flow/GameStateMachine.h"
#include "game/progress/LevelResultService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

// The parameter says whether the input reports a touch device; the keys must work alike in both
// cases.
class KeyboardControlsTest : public testing::TestWithParam<bool> {};

TEST_P(KeyboardControlsTest, ConfirmStartsArrowsSteerAndConfirmTakesTheReward) {
    Testing::HeadlessWorld world;
    world.Session().GetRuntime().Input().SetHasTouchDevice(GetParam());
    world.Start();
    App::KeyboardControls keys(world.Session());
    auto& machine = world.Resolve<GameStateMachine>();
    // Feeds the keys before each world step. Steering is held for all n frames, while confirm is
    // passed on the first one only, like a single key press.
    auto frames = [&](int n, int steer, bool confirm = false) {
        for (int i = 0; i < n; ++i) {
            keys.Frame(steer, confirm && i == 0, App::GameSession::FrameTime);
            world.Step();
        }
    };
    frames(10, 0);
    ASSERT_EQ(machine.CurrentState(), State::MainMenu);
    frames(3, 0, true);
    ASSERT_EQ(machine.CurrentState(), State::Game) << "confirm did not start the run";

    TrackAgent& agent = *world.Resolve<CharacterContainerService>().Character()->Agent();
    const float start = agent.Horizontal();
    frames(20, 1);
    const float right = agent.Horizontal();
    EXPECT_GT(right, start + 0.05f) << "holding right did not steer right";
    frames(5, 0);
    // Compared with the position at the moment of release: five free frames may move it by no more
    // than 0.02.
    EXPECT_NEAR(agent.Horizontal(), right, 0.02f) << "letting go must stop the steering";
    frames(40, -1);
    EXPECT_LT(agent.Horizontal(), right - 0.1f) << "holding left did not steer left";
    frames(90, -1);  // past the edge of the screen: the drag starts again from the middle
    // After 130 frames of holding left in all, the position must have settled at -1.
    EXPECT_NEAR(agent.Horizontal(), -1.0f, 0.02f);

    // Completes the level through the service instead of playing it, then gives the win screen 240
    // frames to come up.
    world.Resolve<LevelResultService>().CommitLevelCompletion();
    frames(60 * 4, 0);
    ASSERT_EQ(machine.CurrentState(), State::Result);
    // Tells a button that isn't ready yet apart from a confirm that was ignored.
    ASSERT_TRUE(world.Resolve<WinscreenUI>()._button->IsInteractable());
    frames(5, 0, true);
    EXPECT_EQ(machine.CurrentState(), State::MainMenu) << "confirm did not take the reward";
    EXPECT_EQ(world.Session().LevelsCompleted(), 1);
}

// false runs the test as mouse, true as touch.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, KeyboardControlsTest, testing::Values(false, true));

}  // namespace
