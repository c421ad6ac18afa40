// Steered to either edge of the track, the tube stays whole on the screen in every stage kind and
// on every screen shape the game supports.
#include <gtest/gtest.h>

#include <set>

#include "app/Autoplay.h"
#include "game/flow/GameStateMachine.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;

namespace {

// The parameter is the screen size in pixels, width first and then height.
class TubeInView : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TubeInView, AtBothTrackEdgesInEveryStageKind) {
    const auto [width, height] = GetParam();
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", 2);  // a level with all four stage kinds
    Testing::HeadlessWorld world(&store);
    // The size is set before Start, so the game starts up on the screen shape under test.
    world.Session().GetRuntime().GetScreen().SetSize(width, height);
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();
    auto& stages = world.Resolve<LevelStagesTransitionService>();
    auto& tubes = world.Resolve<CharacterContainerService>();
    App::Autoplay bot(world.Session(), world.input);

    // Holds the stage kinds already measured: it keeps a kind from being measured twice and ends
    // the loop once it has four.
    std::set<LevelStageType> checked;
    // The cap is 60 * 120 = 7200 passes; running into it fails nothing here, but the count after
    // the loop then comes up short.
    for (int frame = 0; frame < 60 * 120 && world.Session().LevelsCompleted() == 0 && checked.size() < 4; ++frame) {
        bot.Frame();
        world.Step();
        if (machine.CurrentState() != GameStateMachine::State::Game || !stages.CurrentStage()) continue;
        const LevelStageType type = stages.CurrentStage()->Type();
        // Once a stage has run a second, after its camera glide.
        if (checked.count(type) || frame % 60) continue;
        checked.insert(type);
        TrackAgent& agent = *tubes.Character()->Agent();
        const float before = agent.Horizontal();
        for (float edge : {-1.0f, 1.0f}) {
            // The argument is a difference from the current offset: at 0.5, the left edge (-1)
            // gives -2 - 0.5 = -2.5, which aims for -2.
            agent.MoveHorizontal(edge * 2.0f - agent.Horizontal());
            // The move needs a frame to reach the transforms read below. The bot gets no turn
            // here, so it adds no steering before the measurement.
            world.Step();
            const Engine::Transform& tube = tubes.Character()->GetTransform();
            const Engine::Camera& camera = *Engine::Camera::Main();
            // The tube's width and height around its foot, as drawn.
            for (Engine::Vector3 corner : {tube.Position() + tube.Right() * 0.6f, tube.Position() - tube.Right() * 0.6f,
                                           tube.Position() + tube.Up() * 1.4f + tube.Right() * 0.6f,
                                           tube.Position() + tube.Up() * 1.4f - tube.Right() * 0.6f}) {
                const Engine::Vector3 p = camera.WorldToScreenPoint(corner);
                // A non-fatal check, so one failing corner still lets the other corners, edge and
                // stage kinds be reported.
                EXPECT_TRUE(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)
                    << ToString(type) << " at edge " << edge << ": a tube corner is drawn at " << p.x << ", " << p.y;
            }
        }
        // Asks for the offset the tube had before the check, so the bot plays on from where it was
        // steering.
        agent.MoveHorizontal(before - agent.Horizontal());
    }
    // Without this, a run that never reached some stage kind would pass with that kind unmeasured.
    EXPECT_EQ(checked.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Screens, TubeInView,
                         testing::Values(std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{1280, 720}));

}  // namespace
