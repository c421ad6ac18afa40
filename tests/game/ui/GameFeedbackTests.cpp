// The run's feedback through the real game: the progress bar follows the tube along the level's
// stages, each strip eaten pops the drawn tube, and a saw strike shakes and flashes the screen.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "game/flow/GameStateMachine.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/ui/GameFeedbackUI.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;
using State = GameStateMachine::State;

namespace {

TEST(GameFeedback, ProgressFollowsTheRunAndStripsPopTheTube) {
    Testing::HeadlessWorld world;
    world.Start();
    world.Step(2);
    auto* feedback = world.Session().SceneRoot()->Find("Canvas/HUD/Feedback")->GetComponent<GameFeedbackUI>();
    ASSERT_NE(feedback, nullptr);
    // Checked before the bot takes its first turn, while the game is still on the menu.
    EXPECT_FALSE(feedback->_progressBar->GetGameObject().ActiveSelf()) << "no progress bar on the menu";

    App::Autoplay bot(world.Session(), world.input);
    auto& machine = world.Resolve<GameStateMachine>();
    auto* view =
        world.Resolve<CharacterContainerService>().Character()->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(view, nullptr);
    float last = 0.0f, largest = 0.0f;
    bool popped = false;
    int strips = 0, bursts = 0;
    auto& triggers = world.Resolve<CharacterTriggerHandlerService>();
    // Counts strips independently of the feedback, so the checks after the loop can first prove
    // that something was eaten before demanding a pop and particles.
    auto s1 = triggers.RegisterEnter<ToothPastePropsTrigger>([&](ToothPastePropsTrigger&) { ++strips; });
    // Stops at the first completed level or at the result state; the cap of 3600 frames keeps a
    // stuck run from looping forever.
    for (int frame = 0;
         frame < 60 * 60 && world.Session().LevelsCompleted() == 0 && machine.CurrentState() != State::Result;
         ++frame) {
        bot.Frame();
        world.Step();
        // The bot and the world still advance outside the run, but the bar is only judged while
        // the game state is active.
        if (machine.CurrentState() != State::Game) continue;
        EXPECT_TRUE(feedback->_progressBar->GetGameObject().ActiveSelf());
        // The fill's right anchor serves as the progress fraction, so 0.9 means nine tenths of the
        // bar. The small tolerance below allows for float rounding between frames.
        const float progress = feedback->_progressFill->anchorMax.x;
        EXPECT_GE(progress, last - 1e-4f) << "the progress went back";
        last = progress;
        largest = std::max(largest, progress);
        if (view->GetTransform().LocalScale().x > 1.05f) popped = true;
        // A burst that lives for several frames is counted in each of them, so this total is
        // sightings, not bursts, and is only compared with zero.
        for (auto& root : world.Session().GetRuntime().GetScene().Roots())
            if (root->Name() == "PickupBurst" && !root->IsDestroyRequested()) ++bursts;
    }
    EXPECT_GT(largest, 0.9f) << "the bar did not reach the end of the level";
    ASSERT_GT(strips, 0);
    EXPECT_TRUE(popped) << "eating strips never popped the tube";
    EXPECT_GT(bursts, 0) << "no particles where a strip was eaten";
}

// The last level index a save can hold still shows as a level number, and so does the next.
TEST(GameFeedback, TheProgressBarCountsPastTheLargestLevelIndex) {
    Engine::MemoryKeyValueStore store;
    // This is the largest 32-bit signed integer. Labels show index plus one and plus two, so the
    // sums must be done in a wider type or they would overflow.
    store.SetInt("LEVELINDEX", 2147483647);
    Testing::HeadlessWorld world(&store);
    world.Start();
    App::Autoplay bot(world.Session(), world.input);
    auto& machine = world.Resolve<GameStateMachine>();
    for (int frame = 0; frame < 600 && machine.CurrentState() != State::Game; ++frame) {
        bot.Frame();
        world.Step();
    }
    ASSERT_EQ(machine.CurrentState(), State::Game);
    world.Step();
    auto* feedback = world.Session().SceneRoot()->Find("Canvas/HUD/Feedback")->GetComponent<GameFeedbackUI>();
    EXPECT_EQ(feedback->_currentLevelText->text, "2147483648");
    EXPECT_EQ(feedback->_nextLevelText->text, "2147483649");
}

TEST(GameFeedback, ASawStrikeShakesTheCameraAndFlashesRedBriefly) {
    Testing::HeadlessWorld world;
    world.Start();
    world.input.Tap({360, 700});
    world.Step(3);
    auto* feedback = world.Session().SceneRoot()->Find("Canvas/HUD/Feedback")->GetComponent<GameFeedbackUI>();
    Engine::GameObject* camera = world.Session().SceneRoot()->Find("Camera/Main Camera");
    ASSERT_TRUE(feedback && camera);
    // Taken before the strike, as the final check needs the undisturbed position.
    const Engine::Vector3 rest = camera->GetTransform().LocalPosition();
    feedback->StrikeBySaw();
    world.Step(3);
    EXPECT_GT(feedback->_flash->color.a, 0.3f);
    EXPECT_NE(camera->GetTransform().LocalPosition(), rest) << "the camera did not shake";
    // The comparisons after this wait are exact, so the effects must finish by restoring alpha
    // zero and the starting position, not merely come close.
    world.RunFor(0.6f);
    EXPECT_EQ(feedback->_flash->color.a, 0.0f);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), rest) << "the shake must end where it began";
}

}  // namespace
