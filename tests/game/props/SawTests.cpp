#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/input/InputService.h"
#include "game/props/ObstacleHandlerService.h"
#include "game/props/SawProps.h"
#include "game/props/SawPropsTrigger.h"
#include "game/level/LevelStageConfig.h"
#include "game/track/CameraService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/TrackAgent.h"
#include "tests/game/props/GateTestWorld.h"

using namespace Varnik;
using Engine::Vector3;

namespace {

// The tube runs the straight stage at 6 units a second; a knock-back is 4 units, recovered in 1 s.
struct SawWorld : Testing::PropsWorld {
    Oskel::InputService input{runtime.Input(), runtime.Loop()};
    CameraService* camera = Engine::GameObject::Create("Camera")->AddComponent<CameraService>();
    LevelStageConfig config{{0, 5, -8}, {20, 0, 0}, {2, 6}, 4, 1};
    std::unique_ptr<CharacterControllerService> controller;
    std::unique_ptr<ObstacleHandlerService> obstacles;

    SawWorld() {
        input.Initialize();
        controller = std::make_unique<CharacterControllerService>(*container, input, *camera);
        obstacles = std::make_unique<ObstacleHandlerService>(*router, *stats, *controller, *labels);
        obstacles->Initialize();
        router->Resetup();
        controller->Setup(*stage, config);
    }
    ~SawWorld() override {
        obstacles->Dispose();
        controller->StopMove();
    }

    SawProps* PlaceSaw(float z, UpgradeType type, float damage) {
        runtime.GetScene().BeginDeferAwake();
        auto* saw =
            Engine::Instantiate(*prefabs.Load("prefabs/gates/saw.json"), Vector3(0, 0, z), Engine::Math::Identity())
                ->GetComponent<SawProps>();
        saw->_type = type;
        saw->_damage = damage;
        runtime.GetScene().EndDeferAwake();
        return saw;
    }
    float Distance() const { return static_cast<float>(controller->Agent().Percent() * Length); }
};

}  // namespace

TEST_F(SawWorld, EachRunIntoTheSawLowersTheStatAndKnocksTheTubeBack) {
    struct Case {
        UpgradeType type;
        float damage;
        float statAfterOne;
        const char* label;
    } cases[] = {
        {UpgradeType::Power, 2, 8, "-POWER"},
        {UpgradeType::Range, -1, 12, "+RANGE"},  // a negative damage helps (factor 2)
        {UpgradeType::Rate, 0, 10, "-RATE"},     // no harm to the stat, still a knock-back
    };
    for (auto c : cases) {
        controller->Setup(*stage, config);
        SawProps* saw = PlaceSaw(10, c.type, c.damage);
        const float before = Stat(c.type);
        controller->StartMove();
        int knocks = 0;
        float last = 0;
        // Into the saw, back, and into it again.
        for (int frame = 0; frame < 400 && knocks < 2; ++frame) {
            Frames(1);
            if (Distance() < last - 1.0f) {
                ++knocks;
                EXPECT_LT(controller->SpeedFactor(), 0.1f);
                EXPECT_NEAR(last - Distance(), 4.0f, 0.2f);
                // Labels fade away after a second and a half, so look at once.
                ASSERT_FALSE(ShownLabels().empty());
                EXPECT_EQ(ShownLabels().back(), c.label);
            }
            last = Distance();
            if (knocks == 1) {
                EXPECT_FLOAT_EQ(Stat(c.type), c.statAfterOne) << c.label;
            }
        }
        controller->StopMove();
        EXPECT_EQ(knocks, 2) << c.label;
        EXPECT_FLOAT_EQ(Stat(c.type) - before, 2 * (c.statAfterOne - before)) << c.label;
        Engine::Destroy(&saw->GetGameObject());
        Frames(1);
    }
}

// Nobody steering: the tube is knocked back the first times, and the strike that makes the saw's
// count in a row shatters the blade (its pieces in the world, its sound's event) and lets the tube
// run on; every strike costs the stat. The count comes from the saw's data.
TEST_F(SawWorld, ATubeNobodySteersShattersTheBladeInsteadOfBouncingOffItForEver) {
    for (int shatterAt : {3, 1}) {
        SCOPED_TRACE(shatterAt);
        controller->Setup(*stage, config);
        SawProps* saw = PlaceSaw(10, UpgradeType::Power, 1);
        saw->_strikesToShatter = shatterAt;
        const auto effects = [&] {
            int n = 0;
            for (auto& root : runtime.GetScene().Roots()) n += root->Name() == "SawShatter";
            return n;
        };
        int shattered = 0;
        auto subscription = obstacles->SawShattered.Subscribe([&](Engine::Rx::Unit) { ++shattered; });
        const float before = Stat(UpgradeType::Power);
        controller->StartMove();
        int knocks = 0, pieces = 0;
        float last = 0;
        for (int frame = 0; frame < 900 && Distance() < 14; ++frame) {
            Frames(1);
            if (Distance() < last - 1.0f) ++knocks;
            last = Distance();
            if (!saw->IsShattered()) {
                EXPECT_EQ(effects(), 0);
            }
            pieces = std::max(pieces, effects());
        }
        EXPECT_EQ(pieces, 1) << "the pieces fly where the blade broke";
        controller->StopMove();
        EXPECT_GE(Distance(), 14.0f) << "the tube never got past the saw";
        EXPECT_EQ(knocks, shatterAt - 1);
        EXPECT_TRUE(saw->IsShattered());
        EXPECT_EQ(saw->Strikes(), shatterAt);
        EXPECT_FALSE(saw->GetGameObject().ActiveSelf()) << "a shattered saw is gone from the track";
        EXPECT_EQ(shattered, 1);
        EXPECT_FLOAT_EQ(before - Stat(UpgradeType::Power), float(shatterAt)) << "each strike costs the stat";
        subscription->Dispose();
        Engine::Destroy(&saw->GetGameObject());
        Frames(60);  // the pieces play out and go
        EXPECT_EQ(effects(), 0);
    }
}

TEST_F(SawWorld, TheBladeTurnsAtAConstantSpeedForAsLongAsTheSawExists) {
    SawProps* saw = PlaceSaw(60, UpgradeType::Power, 1);
    Engine::Transform& blade = *saw->_saw;
    auto angleZ = [&] { return Engine::Math::ToEuler(blade.LocalRotation()).z; };
    // The prefab's blade turns once in half a second: half a turn every quarter second, loop after loop.
    for (int step = 0; step < 12; ++step) {
        Frames(1);  // off the exact loop boundaries
        const float start = angleZ();
        Frames(15);  // 0.25 s = half a turn
        float turned = std::fmod(angleZ() - start + 720.0f, 360.0f);
        EXPECT_NEAR(turned, 180.0f, 1.0f) << step;
    }
    auto spin = saw->SpinTween();
    Engine::Destroy(&saw->GetGameObject());
    Frames(2);
    EXPECT_FALSE(spin->IsActive());
}
