/*
 * Tests how objects are placed on a track from a distance along it and a lateral share of its
 * width. The tube's agent only changes these coordinates when told to move, and writes them to the
 * transform when UpdatePosition is called. Props instead run their own routine each frame,
 * depending on their move type and on being inside a stage. The track is 120 units long and starts
 * at z = 0, so a distance reads directly as z.
 */
#include <gtest/gtest.h>

#include "game/track/PropsAgent.h"
#include "game/track/TrackAgent.h"
#include "game/track/Vector3Extensions.h"
#include "tests/game/track/TrackTestWorld.h"

using namespace Varnik;
using Engine::Vector3;
using Varnik::Testing::TrackWorld;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct TrackAgentTest : TrackWorld {
    TrackAgent* agent = Engine::GameObject::Create("Tube")->AddComponent<TrackAgent>();
    // Bound to the agent's transform, so it must stay declared after agent.
    Engine::Transform& tube = agent->GetTransform();

    // The track is set first, then the coordinates are reset, so each test begins at the track
    // start on the centre line.
    TrackAgentTest() {
        agent->SetTrack(*track);
        agent->ResetPosition();
    }
};

}  // namespace

// Moves add up and the sum is held to -1..1: 0.9 + 0.5 = 1.4 becomes 1, while 0.2 - 0.5 = -0.3 is
// kept.
TEST_F(TrackAgentTest, LateralPositionStaysWithinTheEdges) {
    struct Case {
        float start, delta, expected;
    } cases[] = {{0.9f, 0.5f, 1.0f}, {-0.9f, -0.5f, -1.0f}, {0.2f, -0.5f, -0.3f}, {0.0f, 7.0f, 1.0f}};
    for (auto c : cases) {
        agent->ResetPosition();
        agent->MoveHorizontal(c.start);
        agent->MoveHorizontal(c.delta);
        EXPECT_FLOAT_EQ(agent->Horizontal(), c.expected) << c.start << " + " << c.delta;
    }
}

TEST_F(TrackAgentTest, PlacesTheTubeFromItsCoordinateOnlyWhenAsked) {
    // Moved off the track on purpose: setting a track and resetting the coordinates don't touch
    // the transform, so only UpdatePosition can bring the tube back.
    tube.SetPosition({5, 5, 5});
    agent->UpdatePosition();
    ExpectNear(tube.Position(), {0, 0, 0});  // first point, centre line
    ExpectNear(tube.Forward(), {0, 0, 1});

    agent->MoveHorizontal(0.5f);
    agent->MoveVertical(30.0f);
    ExpectNear(tube.Position(), {0, 0, 0});  // nothing moves until UpdatePosition
    agent->UpdatePosition();
    ExpectNear(tube.Position(), {1, 0, 30});  // half of the width 2 to the right
    // MoveVertical takes units, while the agent reports a share of the length: 30 / 120 = 0.25.
    EXPECT_NEAR(agent->Percent(), 0.25, 1e-4);

    agent->RejectVertical(10.0f);
    agent->UpdatePosition();
    ExpectNear(tube.Position(), {1, 0, 20});

    // A track of width 0 holds the tube on its centre line.
    auto* narrow = MakeTrack(stageObject, {10, 0, 0}, 0.0f);
    // Changing track keeps the distance already covered, so the tube appears at z = 20 on the new
    // one. The lateral share still goes to 1, but 1 * width 0 adds nothing to x = 10.
    agent->SetTrack(*narrow);
    agent->MoveHorizontal(1.0f);
    agent->UpdatePosition();
    ExpectNear(tube.Position(), {10, 0, 20});
}

TEST(Vector3Extensions, ResetYKeepsTheGroundPlane) {
    EXPECT_EQ(Vector3Extensions::ResetY({1, 2, 3}, 0), Vector3(1, 0, 3));
}

namespace {

// One prop setup and where it should stand after a number of frames. The flag inStage decides
// whether the prop is created under the stage object or with no parent.
struct PropCase {
    const char* name;
    Vector3 start;
    float speed, bound, lateralSpeed;
    PropsAgent::MoveType moveType;
    bool inStage;
    int frames;
    Vector3 expected;  // after `frames` frames
};

}  // namespace

// Sideways speed 30 covers 0.5 units a frame. From 0 with bound 1 the prop goes 0.5, 1, then back
// to 0.5 on the third frame. From 0.8 the first step would reach 1.3, so it is held at 1 for that
// frame and turns round on the next.
TEST_F(TrackWorld, PropsTravelAlongTheTrackAndSwayBetweenTheirBounds) {
    using MoveType = PropsAgent::MoveType;
    // Frames of 1/60 s: a speed of 6 covers 0.1 units a frame.
    const PropCase cases[] = {
        {"forward", {0.5f, 0, 10}, 6, 2, 0, MoveType::OnAwake, true, 60, {0.5f, 0, 16}},
        {"backward", {0, 0, 60}, -6, 1, 0, MoveType::OnAwake, true, 60, {0, 0, 54}},
        {"starts at the bound on its side", {-3, 0, 10}, 0, 1, 0, MoveType::OnAwake, true, 1, {-1, 0, 10}},
        {"no sway room keeps the centre line", {0, 0, 10}, 6, 0, 5, MoveType::OnAwake, true, 30, {0, 0, 13}},
        {"sways back from the bound", {0, 0, 10}, 0, 1, 30, MoveType::OnAwake, true, 3, {0.5f, 0, 10}},
        {"held at the bound when it would pass it", {0.8f, 0, 10}, 0, 1, 30, MoveType::OnAwake, true, 1, {1, 0, 10}},
        {"and swings back the next frame", {0.8f, 0, 10}, 0, 1, 30, MoveType::OnAwake, true, 2, {0.5f, 0, 10}},
        {"never moves", {0.5f, 0, 10}, 6, 1, 0, MoveType::None, true, 30, {0.5f, 0, 10}},
        {"waits for a hit", {0.5f, 0, 10}, 6, 1, 0, MoveType::OnHit, true, 30, {0.5f, 0, 10}},
        {"outside any stage", {0.5f, 0, 10}, 6, 1, 0, MoveType::OnAwake, false, 30, {0.5f, 0, 10}},
    };
    for (const auto& c : cases) {
        // Fields are set before Awake, as a prefab would.
        auto* object = runtime.GetScene().CreateGameObject("Prop", c.inStage ? stageObject : nullptr);
        // Deactivated before the component is added, so that Awake waits for the activation below
        // and finds the position and fields already set.
        object->SetActive(false);
        object->GetTransform().SetPosition(c.start);
        auto* prop = object->AddComponent<PropsAgent>();
        prop->_speed = c.speed;
        prop->_horizontalOffset = c.bound;
        prop->_horizontalSpeed = c.lateralSpeed;
        prop->_moveType = c.moveType;
        object->SetActive(true);
        Frames(c.frames);
        // Slightly looser than the default, since small per-frame steps are summed over up to 60
        // frames.
        ExpectNear(object->GetTransform().Position(), c.expected, 2e-3f);
        EXPECT_EQ(prop->IsMoving(), c.moveType == MoveType::OnAwake && c.inStage) << c.name;
        Engine::Destroy(object);
        // Gives the destruction a frame to take effect before the routines are counted. The count
        // must be back to 0 for the next case too.
        Frames(1);
        EXPECT_EQ(runtime.Loop().RoutineCount(), 0u) << c.name;  // destruction stops the routine
    }
}

TEST_F(TrackWorld, PropsStartOnHitStopAndResumeFromWhereTheyStood) {
    auto* object = Engine::GameObject::Create("Prop", stageObject);
    object->SetActive(false);
    object->GetTransform().SetPosition({0, 0, 10});
    auto* prop = object->AddComponent<PropsAgent>();
    prop->_speed = 6;
    prop->_moveType = PropsAgent::MoveType::OnHit;
    object->SetActive(true);
    // The prop works out its place on the track from where it stands when activated, 10 of 120
    // units, even though it isn't moving yet.
    EXPECT_NEAR(prop->Percent(), 10.0 / Length, 1e-4);

    // Ten frames at 0.1 units each lead from 10 to 11. A second routine started by the repeated
    // call would have doubled that and ended at 12.
    prop->StartMove();
    prop->StartMove();  // harmless while moving
    Frames(10);
    EXPECT_NEAR(object->GetTransform().Position().z, 11.0f, 1e-3f);
    prop->StopMove();
    EXPECT_FALSE(prop->IsMoving());
    Frames(10);
    EXPECT_NEAR(object->GetTransform().Position().z, 11.0f, 1e-3f);
    // Continues from z = 11 to 12, neither jumping back to the start nor making up for the ten
    // frames spent stopped.
    prop->StartMove();
    Frames(10);
    EXPECT_NEAR(object->GetTransform().Position().z, 12.0f, 1e-3f);
}
