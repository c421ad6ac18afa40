// A click whose press and release arrive in the same frame (a quick trackpad tap) is one tap on
// the button under it, and nothing of it reaches the screen that the tap opens.
#include <gtest/gtest.h>

#include "game/progress/LevelResultService.h"
#include "game/flow/GameStateMachine.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

TEST(QuickTap, OnTheWinScreensButtonItOpensTheUpgradeMenuAndDoesNotStartTheNextLevel) {
    // A desktop player: the game reads the mouse.
    Testing::HeadlessWorld world;
    auto& input = world.Session().GetRuntime().Input();
    input.SetHasTouchDevice(false);
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();
    world.input.MousePress({360, 700});
    world.input.MouseRelease();
    world.Step(3);
    ASSERT_EQ(machine.CurrentState(), State::Game);
    world.Resolve<LevelResultService>().CommitLevelCompletion();
    world.Step();
    ASSERT_EQ(machine.CurrentState(), State::Result);
    world.RunFor(3.5f);  // the screen shows after 2 s, its button works after its 1 s entry
    auto& winscreen = world.Resolve<WinscreenUI>();
    ASSERT_TRUE(winscreen.GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(winscreen._button->IsInteractable());

    const auto centre =
        Engine::UI::Canvas::WorldRectOf(*winscreen._button->GetGameObject().GetRectTransform()).Center();
    input.MouseMove(centre);
    input.MouseButtonDown(0);
    input.MouseButtonUp(0);
    world.Step(5);
    EXPECT_FALSE(winscreen.GetGameObject().ActiveInHierarchy()) << "the tap did not press the button";
    EXPECT_EQ(machine.CurrentState(), State::MainMenu) << "the tap leaked into the upgrade menu and started a run";
    EXPECT_EQ(world.Session().LevelsCompleted(), 1);
    world.Step(30);
    EXPECT_EQ(machine.CurrentState(), State::MainMenu);
}

}  // namespace
