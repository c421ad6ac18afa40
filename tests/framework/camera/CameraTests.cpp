/*
 * Checks how a camera is fitted to the screen width and how the presenter moves and shakes a
 * camera inside its rig. The fixture holds a real runtime with a rig and a main camera; tests add
 * the component in question, call it and step frames of 1/60 second so that components and tweens
 * can act. Rig and camera transforms are compared separately, because the presenter gives position
 * and rotation to one or the other depending on the call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/camera/CameraConstantWidth.h"
#include "framework/camera/CameraPresenter.h"
#include "platform/analytics/Recorder.h"
#include "platform/core/Exceptions.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/tween/Tweens.h"

using namespace Oskel;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Math::Deg2Rad;
using Engine::Math::Rad2Deg;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angle in degrees of the rotation that leads from a to b. The length of the vector part and |w|
// are the sine and cosine of half the angle, so atan2 gives the half, which is doubled: for a
// quarter turn both are 0.7071, giving 45 and then 90. The absolute value is needed because q and
// -q are the same rotation; without it, equal rotations could measure 360 degrees.
float Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(Vector3(d.x, d.y, d.z)), std::abs(d.w)));
}

// A running engine with a camera rig: "Rig" at the origin holding "Main Camera".
struct CameraWorld : ::testing::Test {
    // Order matters: the runtime is constructed from the store and the recorder, and the objects
    // below are created once the runtime exists.
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::GameObject* rig = Engine::GameObject::Create("Rig");
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera", rig);
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(1.0f / 60.0f);
    }
};

}  // namespace

// Worked case: tan(30) * 720/1280 = 0.3248 is half the design width at unit distance. Divided by
// the phone's aspect 1080/2340 = 0.4615 this gives 0.7037, the tangent of 35.13, so the field of
// view becomes 70.26. The half way case averages the angles: (60 + 70.26) / 2 = 65.13. An
// orthographic size scales by the ratio of the aspects: 10 * 0.5625 / 0.4615 = 12.1875.
TEST_F(CameraWorld, ConstantWidthFitsTheViewBeforeTheFirstFrame) {
    struct Case {
        const char* name;
        bool orthographic;
        float designValue;  // vertical field of view, or orthographic size
        float widthOrHeight;
        int screenW, screenH;
        float expected;
    };
    const Case cases[] = {
        // 60 degrees on 720 x 1280 shows about 35.98 degrees across; a taller phone keeps that.
        {"taller phone keeps the width", false, 60, 0, 1080, 2340, 70.26f},
        {"keeping the height keeps the field of view", false, 60, 1, 1080, 2340, 60},
        {"beyond 1 counts as 1", false, 60, 3, 1080, 2340, 60},
        {"half way blends", false, 60, 0.5f, 1080, 2340, 65.13f},
        {"design aspect changes nothing", false, 60, 0, 1440, 2560, 60},
        {"orthographic, same aspect", true, 10, 0, 1440, 2560, 10},
        {"orthographic, taller phone", true, 10, 0, 1080, 2340, 12.1875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime.GetScreen().SetSize(c.screenW, c.screenH);
        auto* object = Engine::GameObject::Create("Camera");
        auto* cam = object->AddComponent<Engine::Camera>();
        cam->orthographic = c.orthographic;
        (c.orthographic ? cam->orthographicSize : cam->fieldOfView) = c.designValue;
        // The camera's design value is already set when the component is added, and WidthOrHeight
        // follows before the first frame, so one frame is enough to see the fitted result.
        auto* fit = object->AddComponent<CameraConstantWidth>();
        fit->WidthOrHeight = c.widthOrHeight;
        Frames(1);
        if (c.orthographic) {
            EXPECT_NEAR(cam->orthographicSize, c.expected, 1e-3f);
            // The value of the projection not in use must keep its default: 60 for the field of
            // view, 5 for the orthographic size.
            EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
        } else {
            EXPECT_NEAR(cam->fieldOfView, c.expected, 0.01f);
            EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
        }
        Engine::Destroy(object);
        Frames(1);
    }

    // The width really is the design's: the fitted view spans 35.98 degrees across.
    runtime.GetScreen().SetSize(1080, 2340);
    auto* object = Engine::GameObject::Create("Camera");
    auto* cam = object->AddComponent<Engine::Camera>();
    object->AddComponent<CameraConstantWidth>();
    Frames(1);
    // Turns the vertical field of view into the horizontal one: the tangent of the half angle is
    // scaled by the aspect, then turned back into an angle.
    const float across = 2 * std::atan(std::tan(cam->fieldOfView * 0.5f * Deg2Rad) * cam->Aspect()) * Rad2Deg;
    EXPECT_NEAR(across, 35.98f, 0.01f);
}

TEST_F(CameraWorld, MoveToTurnsTheRigByQuaternionAndTheCameraByEulerAngles) {
    auto* presenter = rig->AddComponent<CameraPresenter>();
    presenter->camera.Reset(camera);
    const Quaternion turn = Engine::Math::Euler(20, 45, 0);

    // With a quaternion the rig takes both position and rotation, and the camera inside stays
    // straight.
    presenter->MoveTo({1, 2, 3}, turn);
    ExpectNear(rig->GetTransform().Position(), {1, 2, 3});
    EXPECT_LT(Angle(rig->GetTransform().Rotation(), turn), 0.01f);
    EXPECT_LT(Angle(cameraObject->GetTransform().LocalRotation(), Engine::Math::Identity()), 0.01f);

    // With Euler angles the rig moves but keeps its earlier turn. The angles apply to the camera
    // in world space, so Rotation is compared here and not LocalRotation.
    presenter->MoveTo(Vector3(4, 5, 6), Vector3(0, 90, 0));
    ExpectNear(rig->GetTransform().Position(), {4, 5, 6});
    EXPECT_LT(Angle(rig->GetTransform().Rotation(), turn), 0.01f);
    EXPECT_LT(Angle(cameraObject->GetTransform().Rotation(), Engine::Math::Euler(0, 90, 0)), 0.01f);

    auto* point = Engine::GameObject::Create("Point");
    point->GetTransform().SetPosition({7, 8, 9});
    point->GetTransform().SetRotation(Engine::Math::Euler(0, 0, 30));
    // A transform as the target acts like the quaternion form: its rotation goes to the rig.
    presenter->MoveTo(point->GetTransform());
    ExpectNear(rig->GetTransform().Position(), {7, 8, 9});
    EXPECT_LT(Angle(rig->GetTransform().Rotation(), Engine::Math::Euler(0, 0, 30)), 0.01f);
}

TEST_F(CameraWorld, MoveToAnimatedStraightensTheCameraAndGlidesTheRig) {
    auto* presenter = rig->AddComponent<CameraPresenter>();  // finds the main camera itself
    ASSERT_EQ(presenter->Camera(), camera);
    EXPECT_EQ(&presenter->CameraParent(), &rig->GetTransform());
    cameraObject->GetTransform().SetLocalRotation(Engine::Math::Euler(0, 90, 0));
    const Quaternion turn = Engine::Math::Euler(10, 30, 0);

    // The camera is straightened within the call itself, while the rig stays at its start until
    // frames are run.
    auto sequence = presenter->MoveToAnimated({0, 10, 0}, turn, 1.0f, Engine::Tweens::Ease::Linear);
    EXPECT_LT(Angle(cameraObject->GetTransform().LocalRotation(), Engine::Math::Identity()), 0.01f);
    ExpectNear(rig->GetTransform().Position(), {0, 0, 0});
    // Half of the one second move, so y is near 5; the wide bounds only rule out a rig that has
    // not left or has already arrived.
    Frames(30);
    EXPECT_GT(rig->GetTransform().Position().y, 1.0f);
    EXPECT_LT(rig->GetTransform().Position().y, 9.0f);
    // Makes 61 frames in all, one more than the second needs, so rounding in the 1/60 steps cannot
    // leave the sequence unfinished.
    Frames(31);
    EXPECT_FALSE(sequence->IsActive());
    ExpectNear(rig->GetTransform().Position(), {0, 10, 0});
    EXPECT_LT(Angle(rig->GetTransform().Rotation(), turn), 0.01f);
}

TEST_F(CameraWorld, ASecondShakeCompletesTheFirstBeforeStartingAgain) {
    auto* presenter = rig->AddComponent<CameraPresenter>();
    // A resting place away from the origin, so that returning to rest cannot be confused with a
    // reset to zero.
    cameraObject->GetTransform().SetLocalPosition({0, 1, 0});
    int firstCompleted = 0;
    auto first = presenter->Shake(1.0f, 2.0f)->OnComplete([&] { ++firstCompleted; });
    Frames(10);
    ASSERT_GT(glm::distance(cameraObject->GetTransform().LocalPosition(), Vector3(0, 1, 0)), 1e-3f);

    // The first shake is displaced and unfinished here. It must complete, call its callback once
    // and put the camera back before the second starts; otherwise the second would take a shaken
    // position for its rest and leave the camera there.
    auto second = presenter->Shake(0.5f, 1.0f);
    EXPECT_EQ(firstCompleted, 1);
    EXPECT_FALSE(first->IsActive());
    ExpectNear(cameraObject->GetTransform().LocalPosition(), {0, 1, 0});
    EXPECT_TRUE(second->IsActive());
    // 40 frames are about 0.67 seconds, enough to outlast the 0.5 second shake.
    Frames(40);
    EXPECT_FALSE(second->IsActive());
    ExpectNear(cameraObject->GetTransform().LocalPosition(), {0, 1, 0});
}

TEST_F(CameraWorld, APresenterNeedsACameraInARig) {
    camera->SetEnabled(false);  // no main camera left
    auto* presenter = Engine::GameObject::Create("Presenter")->AddComponent<CameraPresenter>();
    EXPECT_EQ(presenter->Camera(), nullptr);
    EXPECT_THROW(presenter->Shake(1, 1), Engine::InvalidOperationException);

    // The presenter finds this camera although its earlier lookup gave null, so a failed lookup is
    // not remembered. The camera has no parent, which leaves MoveTo without a rig to move.
    auto* loose = Engine::GameObject::Create("Loose")->AddComponent<Engine::Camera>();
    EXPECT_EQ(presenter->Camera(), loose);
    EXPECT_THROW(presenter->MoveTo(Vector3(0), Engine::Math::Identity()), Engine::InvalidOperationException);
    EXPECT_EQ(presenter->CameraConstantWidth(), nullptr);
}
