// The main menu teaches until the first touch, and again on the next visit of the menu.
#include <gtest/gtest.h>

#include "game/flow/GameStateMachine.h"
#include "game/progress/LevelResultService.h"
#include "game/ui/OnboardingHintUI.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

TEST(OnboardingHint, ShowsOnTheMenuUntilTheFirstTouchAndOnEveryNewVisit) {
    Testing::HeadlessWorld world;
    world.Start();
    world.Step(2);
    auto* hint = world.Session().SceneRoot()->Find("Canvas/HUD/Onboarding")->GetComponent<OnboardingHintUI>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->IsShown());
    // Only a change of x after 20 frames is asked for, so the path and speed of the hand stay free
    // to change.
    const float x0 = hint->_hand->anchoredPosition.x;
    world.Step(20);
    EXPECT_NE(hint->_hand->anchoredPosition.x, x0) << "the hand does not move";

    world.input.Tap({360, 700});
    world.Step(3);
    // Asserted first, so a hint that vanished for some other reason is not taken for the effect of
    // the touch.
    ASSERT_EQ(world.Resolve<GameStateMachine>().CurrentState(), State::Game);
    EXPECT_FALSE(hint->IsShown());

    // Ends the level through the service, without playing it. The wait that follows lets the win
    // screen open and finish its entry, since its button ignores earlier taps.
    world.Resolve<LevelResultService>().CommitLevelCompletion();
    world.RunFor(3.5f);
    auto& button = *world.Resolve<WinscreenUI>()._button;
    world.input.Tap(Engine::UI::Canvas::WorldRectOf(*button.GetGameObject().GetRectTransform()).Center());
    world.Step(5);
    ASSERT_EQ(world.Resolve<GameStateMachine>().CurrentState(), State::MainMenu);
    EXPECT_TRUE(hint->IsShown()) << "the next visit of the menu teaches again";
}

}  // namespace
