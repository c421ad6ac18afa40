/*
 * Runs the tube along a straight track with scripted touches and checks movement, steering,
 * knock-back and the poses of its view. Setup binds the controller to a stage and its config, and
 * StartMove and StopMove switch running and steering on and off. While it runs, each frame
 * advances the agent along the track, drags shift it sideways and the camera follows on the centre
 * line. Time passes only through Frames, at 60 frames to the second, so distances and animation
 * ends can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/input/InputService.h"
#include "game/level/LevelStageConfig.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/TrackAgent.h"
#include "platform/input/ScriptedInput.h"
#include "tests/game/track/TrackTestWorld.h"

using namespace Varnik;
using Engine::Vector2;
using Engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns degrees from 0 to 180. The vector part of the difference has length sin(half angle) and
// w is its cosine; taking |w| makes q and -q, which are the same rotation, give the same result.
float Angle(const Engine::Quaternion& a, const Engine::Quaternion& b) {
    // atan2 rather than acos of the dot product, which loses small angles to rounding.
    Engine::Quaternion d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(Vector3(d.x, d.y, d.z)), std::abs(d.w)));
}

// A tube on the straight stage, a camera, and the controller on scripted touches of a 720 px wide screen.
struct ControllerWorld : Testing::TrackWorld {
    Engine::ScriptedInput script{runtime.Input()};
    Oskel::InputService input{runtime.Input(), runtime.Loop()};
    // These initialisers create game objects, which works because the TrackWorld base is
    // constructed before the members.
    CameraService* camera = Engine::GameObject::Create("Camera")->AddComponent<CameraService>();
    CharacterContainerService* container =
        Engine::GameObject::Create("Container")->AddComponent<CharacterContainerService>();
    Character* character = nullptr;
    TrackAgent* agent = nullptr;
    Engine::Transform* view = nullptr;
    // Camera offset and angles, then the steering gain (2) and forward speed (6), the knock-back
    // distance (4 units) and the recovery time (1 s).
    LevelStageConfig config{{0, 5, -8}, {20, 0, 0}, {2, 6}, 4, 1};
    std::unique_ptr<CharacterControllerService> controller;

    ControllerWorld() {
        runtime.Input().SetHasTouchDevice(true);
        input.Initialize();
        auto* tube = Engine::GameObject::Create("Character");
        character = tube->AddComponent<Character>();
        agent = tube->AddComponent<TrackAgent>();
        view = &Engine::GameObject::Create("View", tube)->GetTransform();
        // The references are filled by hand, as the tube is put together here in code. The
        // container gets its character before the controller is built on it.
        character->_trackAgent.Reset(agent);
        character->_view.Reset(view);
        container->_character.Reset(character);
        controller = std::make_unique<CharacterControllerService>(*container, input, *camera);
    }

    float ScreenWidth() const { return static_cast<float>(Engine::UI::Screen::Main().Width()); }
    // One press, a drag of `dx` pixels over `frames` frames, then the finger held still for a frame.
    void Drag(float dx, int frames) {
        // Frames run until the script is used up, so a tube that is moving also travels forward
        // during the drag.
        script.Press({100, 600}).Drag({100 + dx, 600}, frames).Wait(1).Release();
        while (!script.IsIdle()) Frames(1);
    }
};

}  // namespace

TEST_F(ControllerWorld, SetupPutsTheTubeAtTheTrackStartAndTheCameraOnItsPose) {
    // Another track and a sideways shift to begin with, so the checks below fail unless Setup
    // replaces the one and clears the other.
    agent->SetTrack(*MakeTrack(stageObject, {50, 0, 0}, 1));
    agent->MoveHorizontal(0.7f);
    controller->Setup(*stage, config);
    EXPECT_EQ(agent->Track(), track);
    EXPECT_EQ(agent->Percent(), 0.0);
    EXPECT_EQ(agent->Horizontal(), 0.0f);
    ExpectNear(camera->GetTransform().Position(), {0, 5, -8});
    EXPECT_LT(Angle(camera->GetTransform().Rotation(), Engine::Math::Euler(20, 0, 0)), 0.01f);

    // A transition glides there instead: the camera hasn't moved at the call.
    camera->GetTransform().SetPosition({9, 9, 9});
    controller->TransitionSetup(*stage, config, 1.0f);
    ExpectNear(camera->GetTransform().Position(), {9, 9, 9});
    // One frame more than the 60 of the one-second glide, so that it has surely ended.
    Frames(61);
    ExpectNear(camera->GetTransform().Position(), {0, 5, -8});
}

TEST_F(ControllerWorld, RunsForwardBySpeedTimesTimeWithTheCameraOnTheCentreLine) {
    controller->Setup(*stage, config);
    controller->StartMove();
    agent->MoveHorizontal(-0.5f);
    Frames(60);
    // 60 frames are one second, so z is 6. A horizontal of -0.5 puts the tube at x -1, but the
    // camera keeps x 0 and only moves on from z -8 to -2.
    ExpectNear(character->GetTransform().Position(), {-1, 0, 6});
    ExpectNear(camera->GetTransform().Position(), {0, 5, -2});

    controller->StopMove();
    Frames(30);
    ExpectNear(character->GetTransform().Position(), {-1, 0, 6});
    Drag(ScreenWidth(), 2);
    EXPECT_EQ(agent->Horizontal(), -0.5f);  // no steering once stopped either
}

// The result is gain times screen widths, held within -1 and 1: 2 x 0.25 gives 0.5, while 0.5 x -4
// = -2 stops at -1. The number of frames varies between rows to show that splitting a drag up
// doesn't change its total.
TEST_F(ControllerWorld, SteersByTheDragShareOfTheScreenWidthTimesTheGain) {
    struct Case {
        float gain, screens;
        int frames;
        float expected;
    } cases[] = {
        {2, 1.0f, 2, 1.0f},  // a full width at gain 2 reaches the edge and no further
        {2, 0.25f, 3, 0.5f},
        {1, -0.5f, 5, -0.5f},
        {0.5f, -4.0f, 4, -1.0f},
    };
    for (auto c : cases) {
        // Forward speed is 0, so only steering moves the tube. Setup puts the horizontal back to
        // 0, which keeps one row from leaking into the next.
        LevelStageConfig stageConfig{{0, 5, -8}, {0, 0, 0}, {c.gain, 0}, 1, 1};
        controller->Setup(*stage, stageConfig);
        controller->StartMove();
        Drag(c.screens * ScreenWidth(), c.frames);
        EXPECT_NEAR(agent->Horizontal(), c.expected, 1e-4f) << c.gain << " x " << c.screens;
        controller->StopMove();
    }
}

TEST_F(ControllerWorld, KnockBackRestartsFromStandstillAndRecoversOverTheRecoveryTime) {
    controller->Setup(*stage, config);
    controller->StartMove();
    Frames(120);  // 12 units in
    controller->RejectMove();
    // 120 frames at 6 units a second make 12, less the 4 of the knock-back.
    EXPECT_NEAR(agent->Percent() * Length, 8.0, 1e-3);  // 4 units back at once

    Frames(1);
    EXPECT_LT(controller->SpeedFactor(), 0.1f);
    // Speed is the config's speed times the factor, so a factor below 0.1 keeps the forward part
    // below 6 x 0.1 = 0.6.
    EXPECT_LT(controller->Speed().y, 0.6f);
    Frames(29);
    float halfway = controller->SpeedFactor();
    EXPECT_GT(halfway, 0.3f);
    EXPECT_LT(halfway, 1.0f);
    // Distance since the knock-back, half a second in. Full speed would have made 3 units, so
    // staying below that shows the slower start.
    float covered = static_cast<float>(agent->Percent() * Length) - 8.0f;
    EXPECT_GT(covered, 0.5f);
    EXPECT_LT(covered, 3.0f);  // less than half a second at full speed
    // The 61st frame since the knock-back, one past the recovery second; the factor must then be
    // exactly 1, not merely close.
    Frames(31);
    EXPECT_EQ(controller->SpeedFactor(), 1.0f);
    EXPECT_EQ(controller->Speed(), Vector2(2, 6));

    // Stopping mid-recovery kills the recovery where it stands; the next run starts at full speed.
    controller->RejectMove();
    Frames(20);
    controller->StopMove();
    float stopped = controller->SpeedFactor();
    EXPECT_LT(stopped, 1.0f);
    // Long enough for the recovery to finish if it were still running, so an unchanged factor
    // proves it was stopped.
    Frames(60);
    EXPECT_EQ(controller->SpeedFactor(), stopped);
    controller->StartMove();
    EXPECT_EQ(controller->SpeedFactor(), 1.0f);
}

TEST_F(ControllerWorld, GameInputCountsTapsOutsideTheUiUntilDisposed) {
    int taps = 0;
    // The returned handle ends the counting when disposed; the tap sent afterwards must leave the
    // count at 2.
    auto check = controller->CheckForGameInput([&] { ++taps; });
    script.Tap({10, 10}).Wait(1).Tap({20, 20});
    Frames(6);
    EXPECT_EQ(taps, 2);
    check->Dispose();
    script.Tap({10, 10});
    Frames(3);
    EXPECT_EQ(taps, 2);
}

TEST_F(ControllerWorld, StagePosesSetTheViewAndPlaceTheTube) {
    auto clean = Engine::Math::Euler(Character::CleanViewAngles);
    struct Case {
        const char* name;
        // Wraps the three pose methods behind one signature, so each goes through the same checks
        // with a duration of 0 and of 0.5 s.
        std::function<void(const Vector3&, float)> pose;
        Vector3 viewPosition;
        Engine::Quaternion viewRotation;
    } cases[] = {
        {"collect", [&](auto& p, float d) { character->ToCollectState(p, d); }, {0, 0, 0}, Engine::Math::Identity()},
        {"clean", [&](auto& p, float d) { character->ToCleanState(p, d); }, {0, 4, -1.5f}, clean},
        {"shoot", [&](auto& p, float d) { character->ToShootState(p, d); }, {0, 1, 0}, Engine::Math::Identity()},
    };
    auto& tube = character->GetTransform();
    auto turned = Engine::Math::Euler(0, 30, 0);
    for (auto& c : cases) {
        // At once: the tube's own rotation is reset in the same call.
        tube.SetRotation(turned);
        c.pose({1, 2, 3}, 0);
        ExpectNear(view->LocalPosition(), c.viewPosition);
        EXPECT_LT(Angle(view->LocalRotation(), c.viewRotation), 0.01f) << c.name;
        ExpectNear(tube.Position(), {1, 2, 3});
        EXPECT_LT(Angle(tube.Rotation(), Engine::Math::Identity()), 0.01f) << c.name;

        // Animated: from another pose, all parts arrive together; the tube's rotation is left alone.
        character->ToInitShootState({0, 0, 0}, turned);
        view->SetLocalRotation(Engine::Math::Euler(0, 0, 45));
        c.pose({4, 0, 8}, 0.5f);
        ExpectNear(tube.Position(), {0, 0, 0});
        // One frame past the 30 of the half-second animation.
        Frames(31);
        ExpectNear(view->LocalPosition(), c.viewPosition);
        EXPECT_LT(Angle(view->LocalRotation(), c.viewRotation), 0.05f) << c.name;
        ExpectNear(tube.Position(), {4, 0, 8});
        EXPECT_LT(Angle(tube.Rotation(), turned), 0.01f) << c.name;
    }
}
