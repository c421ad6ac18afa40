#include <gtest/gtest.h>

#include "framework/camera/CameraConstantWidth.h"
#include "framework/camera/CameraPresenter.h"
#include "game/track/CameraService.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "tests/support/HeadlessWorld.h"

// The shipped scene's camera: the rig carries the track camera service and the presenter, the
// camera inside it is the main camera and keeps the design width.
TEST(CameraRigScene, TheServiceMovesTheRigThatThePresenterPresents) {
    Varnik::Testing::HeadlessWorld world;
    world.Start();
    world.Step();
    auto& service = world.Resolve<Varnik::CameraService>();
    Oskel::CameraPresenter* presenter = service.Presenter();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter, service.Presenter());
    EXPECT_EQ(&presenter->CameraParent(), &service.GetTransform());

    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(presenter->Camera(), camera);
    EXPECT_EQ(camera->GetGameObject().Name(), "Main Camera");
    EXPECT_NE(presenter->CameraConstantWidth(), nullptr);
    // Inside the rig the camera sits at the rig's pose, so the track poses frame the view.
    EXPECT_LT(glm::distance(camera->GetTransform().Position(), service.GetTransform().Position()), 1e-4f);
}
