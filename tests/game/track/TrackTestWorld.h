/*
 * Builds a running engine over an in-memory store, with a stage object and one child track made in
 * the constructor, so a test body finds all three ready. MakeTrack lays further tracks with the
 * same length and direction at other start points or widths. Time moves only when a test calls
 * Frames, which steps the runtime by a fixed sixtieth of a second.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "platform/analytics/Recorder.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace Varnik::Testing {

// A running engine with one stage whose track runs straight along +z from the origin, so that a
// percent is a distance and the track's right is +x.
struct TrackWorld : ::testing::Test {
    static constexpr float Length = 120.0f;
    static constexpr float Frame = 1.0f / 60.0f;

    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    // Must stay below store and analytics: members are initialised in declaration order and
    // destroyed in reverse, and the runtime is built from both.
    Engine::Runtime runtime{store, analytics};
    Engine::GameObject* stageObject = nullptr;
    LevelStage* stage = nullptr;
    LevelTrack* track = nullptr;

    TrackWorld() {
        stageObject = Engine::GameObject::Create("Stage");
        stage = stageObject->AddComponent<LevelStage>();
        track = MakeTrack(stageObject, {0, 0, 0}, 2.0f);
    }

    static LevelTrack* MakeTrack(Engine::GameObject* parent, Engine::Vector3 start, float width) {
        auto* object = Engine::GameObject::Create("Track", parent);
        auto* spline = object->AddComponent<Engine::Spline>();
        spline->SetType(Engine::Spline::Type::Linear);
        // Three points on one line, at 0, 60 and 120 along z from the start, so half of the track
        // lies at z = 60.
        spline->SetPoints({Engine::SplinePoint(start), Engine::SplinePoint(start + Engine::Vector3(0, 0, Length / 2)),
                           Engine::SplinePoint(start + Engine::Vector3(0, 0, Length))});
        auto* t = object->AddComponent<LevelTrack>();
        t->_width = width;
        return t;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(Frame);
    }
};

}  // namespace Varnik::Testing
