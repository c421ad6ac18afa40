/*
 * Runs the shipped tube over shipped paste strips in a live engine and checks what gets eaten.
 * Each step the test moves the tube, the physics step reports contact to the router, and the
 * pickup handler eats strip points in reach and fills the capacity. Tests compare points left, the
 * capacity and the number of mesh rebuilds. The fixture holds one strip at a time, and tests that
 * want another replace it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/toothpaste/ToothPastePropsTriggerHandlerService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackComponents.h"
#include "platform/analytics/Recorder.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Varnik;
using Engine::Vector3;

namespace {

// The shipped tube and paste strip in a running engine, with the pickup handler wired to the router.
struct PickupWorld : ::testing::Test {
    static constexpr float Step = 0.02f;  // one physics step per frame

    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", runtime.Components()};
    CharacterContainerService* container = nullptr;
    std::unique_ptr<CharacterTriggerHandlerService> router;
    ToothPasteCapacity capacity;
    std::unique_ptr<ToothPastePropsTriggerHandlerService> pickups;
    ToothPasteProps* strip = nullptr;

    PickupWorld() {
        RegisterTrackComponents(runtime.Components());
        RegisterToothPasteComponents(runtime.Components());
        container = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                        ->GetComponent<CharacterContainerService>();
        router = std::make_unique<CharacterTriggerHandlerService>(*container);
        pickups = std::make_unique<ToothPastePropsTriggerHandlerService>(*router, *container, capacity);
        pickups->Initialize();
        // Done once the tube exists and the pickup handler has been initialized on this router,
        // before the first step runs.
        router->Resetup();
        auto* object = Engine::Instantiate(*prefabs.Load("prefabs/props/paste_strip.json"), Vector3(0, 0, 10),
                                           Engine::Math::Identity());
        strip = object->GetComponent<ToothPasteProps>();
    }

    // Eating sets a point's size to 0 and leaves it in the spline, so points are counted by size
    // and not by PointCount.
    size_t PointsLeft() const {
        size_t n = 0;
        for (auto& p : strip->PasteSpline()->GetPoints()) n += p.size > 0 ? 1 : 0;
        return n;
    }

    struct Run {
        int eatingSteps = 0;  // steps in which the capacity grew
        int builds = 0;       // mesh rebuilds
    };
    // Runs the tube along z at lateral offset x, from well before the strip to well past it.
    Run RunThrough(float x, float speed = 5.0f) {
        Run run;
        auto& tube = container->Character()->GetTransform();
        // At the default speed the tube moves 5 * 0.02 = 0.1 units a step, about 200 steps in all,
        // fine enough to meet the points over several steps.
        for (float z = 0; z < 20; z += speed * Step) {
            tube.SetPosition({x, 0, z});
            // Both readings are taken before the step, so the differences below belong to this
            // step alone.
            const float before = capacity.Value().Value();
            const uint64_t builds = strip->PasteSplineMesh()->MeshVersion();
            runtime.Step(Step);
            run.eatingSteps += capacity.Value().Value() > before ? 1 : 0;
            run.builds += int(strip->PasteSplineMesh()->MeshVersion() - builds);
        }
        return run;
    }
};

}  // namespace

TEST_F(PickupWorld, RunningThroughAStripEatsEachPointOnceAndRebuildsOnlyOnEatingSteps) {
    const size_t points = PointsLeft();
    ASSERT_EQ(points, 9u);
    ASSERT_EQ(strip->PointValue(), 2);

    Run first = RunThrough(0.0f);
    EXPECT_EQ(PointsLeft(), 0u);
    // Nine points worth 2 each give 18, far below the limit of 100, so clamping cannot hide a
    // point that was counted twice.
    EXPECT_EQ(capacity.Value().Value(), float(points) * 2.0f);
    EXPECT_GT(first.eatingSteps, 1);
    // Several points eaten in one step must share a single rebuild, and steps that eat nothing
    // must cause none.
    EXPECT_EQ(first.builds, first.eatingSteps);

    Run again = RunThrough(0.0f);  // an emptied strip stays empty
    EXPECT_EQ(capacity.Value().Value(), float(points) * 2.0f);
    EXPECT_EQ(again.builds, 0);
}

TEST_F(PickupWorld, ReachDependsOnSteeringAndAFullTubeEatsNothing) {
    struct Case {
        float x;
        float startValue;
        size_t left;
    } cases[] = {
        {0.45f, 0, 0},   // within the sphere's radius of the line
        {0.8f, 0, 9},    // in the volume but out of reach
        {0.0f, 100, 9},  // full: the strip stays whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " start " << c.startValue);
        auto* object = Engine::Instantiate(*prefabs.Load("prefabs/props/paste_strip.json"), Vector3(0, 0, 10),
                                           Engine::Math::Identity());
        // The new strip lies in the same place, so the old one has to go or the tube would eat
        // from both.
        Engine::Destroy(&strip->GetGameObject());
        strip = object->GetComponent<ToothPasteProps>();
        // The capacity carries over between cases, so each one sets its own start.
        capacity.SetValue(c.startValue);
        Run run = RunThrough(c.x);
        EXPECT_EQ(PointsLeft(), c.left);
        EXPECT_EQ(run.builds, run.eatingSteps);
    }
}

TEST_F(PickupWorld, AGeneratedStripGrowsIntoViewAndIsEatenLikeADesignedOne) {
    auto* object = Engine::Instantiate(*prefabs.Load("prefabs/props/paste_strip_spawn.json"), Vector3(0, 0, 10),
                                       Engine::Math::Identity());
    Engine::Destroy(&strip->GetGameObject());
    strip = object->GetComponent<ToothPasteProps>();
    auto& mesh = *strip->PasteSplineMesh();
    ASSERT_FALSE(mesh.GetGameObject().ActiveSelf());
    ASSERT_EQ(strip->PasteSpline()->PointCount(), 0u);

    strip->DetalizePoints(0.6f);  // 60% of a 6-unit guide, a point every 0.5
    strip->Animate(1.0f);
    EXPECT_TRUE(mesh.GetGameObject().ActiveInHierarchy());
    // 60% of 6 units is 3.6, which fits points from 0 to 3.5 in steps of 0.5: eight of them.
    EXPECT_EQ(PointsLeft(), 8u);
    // The points are there at full size from the start; only the visible part of the mesh begins
    // at nothing.
    EXPECT_EQ(mesh.ClipTo(), 0.0);
    // 60 steps of 0.02 s make 1.2 s, past the one-second animation.
    for (int i = 0; i < 60; ++i) runtime.Step(Step);
    EXPECT_EQ(mesh.ClipTo(), 1.0);

    RunThrough(0.0f);
    EXPECT_EQ(PointsLeft(), 0u);
    // Eight points at 2 each.
    EXPECT_EQ(capacity.Value().Value(), 16.0f);
}
