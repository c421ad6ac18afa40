// The main menu teaches until the first touch, on every visit, until the player has finished a
// level; the save remembers that, so a relaunched game teaches no more.
#include <gtest/gtest.h>

#include "game/flow/GameStateMachine.h"
#include "game/progress/LevelResultService.h"
#include "game/ui/OnboardingHintUI.h"
#include "game/ui/WinscreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

OnboardingHintUI& HintOf(Testing::HeadlessWorld& world) {
    auto* hint = world.Session().SceneRoot()->Find("Canvas/HUD/Onboarding")->GetComponent<OnboardingHintUI>();
    EXPECT_NE(hint, nullptr);
    return *hint;
}

void StartRun(Testing::HeadlessWorld& world) {
    world.input.Tap({360, 700});
    world.Step(3);
    ASSERT_EQ(world.Resolve<GameStateMachine>().CurrentState(), State::Game);
}

TEST(OnboardingHint, TeachesOnEveryLaunchUntilALevelIsFinishedAndNeverAfter) {
    Engine::MemoryKeyValueStore store;
    {
        // A run left unfinished: the lesson is not learnt yet.
        Testing::HeadlessWorld world(&store);
        world.Start();
        world.Step(2);
        OnboardingHintUI& hint = HintOf(world);
        EXPECT_TRUE(hint.IsShown());
        const float x0 = hint._hand->anchoredPosition.x;
        world.Step(20);
        EXPECT_NE(hint._hand->anchoredPosition.x, x0) << "the hand does not move";
        StartRun(world);
        EXPECT_FALSE(hint.IsShown());
    }
    EXPECT_FALSE(store.HasKey("STEERINGLEARNED"));
    {
        Testing::HeadlessWorld world(&store);
        world.Start();
        world.Step(2);
        OnboardingHintUI& hint = HintOf(world);
        EXPECT_TRUE(hint.IsShown()) << "an unfinished first level teaches again";
        StartRun(world);
        world.Resolve<LevelResultService>().CommitLevelCompletion();
        EXPECT_EQ(store.GetInt("STEERINGLEARNED", 0), 1) << "finishing the level is remembered at once";
        world.RunFor(3.5f);
        auto& button = *world.Resolve<WinscreenUI>()._button;
        world.input.Tap(Engine::UI::Canvas::WorldRectOf(*button.GetGameObject().GetRectTransform()).Center());
        world.Step(5);
        ASSERT_EQ(world.Resolve<GameStateMachine>().CurrentState(), State::MainMenu);
        EXPECT_FALSE(hint.IsShown()) << "the menu after the first finished level still teaches";
    }
    // Even with the level index back at 0 (a save whose levels were reset), the lesson stays learnt.
    store.SetInt("LEVELINDEX", 0);
    Testing::HeadlessWorld relaunched(&store);
    relaunched.Start();
    relaunched.Step(5);
    EXPECT_FALSE(HintOf(relaunched).IsShown()) << "the relaunched game teaches again";
}

TEST(OnboardingHint, ASaveFromBeforeTheLessonWasKeptPastLevelOneIsNotTaught) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", 5);
    Testing::HeadlessWorld world(&store);
    world.Start();
    world.Step(5);
    EXPECT_FALSE(HintOf(world).IsShown());
}

}  // namespace
