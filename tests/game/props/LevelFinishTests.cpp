/*
 * Runs a tube through the finish line in a bare runtime and checks that the level completes a
 * single time, with the tube already posed. The trigger router reports the contact to the final
 * handler, which works through the animator, and the result service then announces completion. The
 * test subscribes to that announcement and records the tube's pose at that moment.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/progress/LevelResultService.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/shooting/LevelFinalAnimatorHandler.h"
#include "game/props/LevelFinalHandlerService.h"
#include "game/props/LevelFinalPropsTrigger.h"
#include "game/props/PropsComponents.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackComponents.h"
#include "platform/analytics/Recorder.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Varnik;
using Engine::Vector3;

TEST(LevelFinish, RunningThroughTheFinishCompletesTheLevelOnceInTheShootPoseOnTheSpot) {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    RegisterTrackComponents(runtime.Components());
    RegisterToothPasteComponents(runtime.Components());
    RegisterPropsComponents(runtime.Components());
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", runtime.Components()};

    auto* tubes = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                      ->GetComponent<CharacterContainerService>();
    auto* storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
    LevelRewardsConfig rewards;
    LevelResultService result(rewards, *storage);
    CharacterTriggerHandlerService router(*tubes);
    LevelFinalAnimatorHandler animator(result, *tubes);
    LevelFinalHandlerService finish(router, animator);
    // The handler is initialised before the router is set up and before the tube first moves, so
    // it is in place for the first contact.
    finish.Initialize();
    router.Resetup();

    const Vector3 line{1, 0, 30};
    auto* marker = Engine::Instantiate(*prefabs.Load("prefabs/props/finish.json"), line, Engine::Math::Identity());
    // The trigger sits in the marker's hierarchy and is switched off separately: after the run its
    // object is inactive while the marker itself is still active.
    auto* trigger = marker->GetComponentInChildren<LevelFinalPropsTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_NE(trigger->Component(), nullptr);

    Character& tube = *tubes->Character();
    int completions = 0;
    Vector3 standing{0.0f}, view{0.0f};
    Engine::Quaternion facing = Engine::Math::Identity();
    auto sub = result.Complete.Subscribe([&](Engine::Rx::Unit) {
        ++completions;
        // Copied during the announcement, because the loop below moves the tube on and later
        // values would say nothing about the moment of completion.
        standing = tube.GetTransform().Position();
        facing = tube.GetTransform().Rotation();
        view = tube.View()->LocalPosition();
    });

    // A turned heading makes a lost rotation visible: against an unturned tube the dot product
    // would be cos(15°), about 0.966, well below the limit checked at the end.
    const Engine::Quaternion heading = Engine::Math::Euler(0, 30, 0);
    tube.GetTransform().SetRotation(heading);
    // Through the line and back again, a few frames at a time.
    for (float z : {28.0f, 30.0f, 30.2f, 32.0f, 30.0f}) {
        tube.GetTransform().SetPosition({1, 0, z});
        for (int i = 0; i < 3; ++i) runtime.Step(0.02f);
        // True on arrival at the line and again on the way back; the count has to be 1 both times,
        // so re-entering completes nothing further.
        if (z == 30.0f) {
            EXPECT_EQ(completions, 1);
        }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(trigger->GetGameObject().ActiveSelf());
    EXPECT_TRUE(marker->ActiveSelf());
    // Already in the shoot pose where it stood when completion was announced.
    EXPECT_EQ(view, Character::ShootViewPosition);
    EXPECT_LT(glm::distance(standing, Vector3(1, 0, 30)), 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(facing, heading)), 0.9999f);
}
