/*
 * Drives FrameLoop by hand with chosen frame lengths and checks what one Step call sets off.
 * Hooks, streams and routines write to local logs and counters, which are compared after the
 * steps. The tests cover the order of the phases, the number of fixed steps, both clocks, the life
 * of routines and the pause and focus events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/FrameLoop.h"

using namespace Engine;

TEST(FrameLoopTest, PhasesRunInTheEngineOrder) {
    FrameLoop loop;
    std::vector<std::string> log;
    auto& h = loop.GetHooks();
    h.fixedUpdate = [&] { log.push_back("fixed"); };
    h.physics = [&] { log.push_back("triggers"); };
    h.input = [&] { log.push_back("input"); };
    h.update = [&] { log.push_back("update"); };
    h.async = [&] { log.push_back("async"); };
    h.tweens = [&](float, float) { log.push_back("tweens"); };
    h.lateUpdate = [&] { log.push_back("late"); };
    h.endOfFrame = [&] { log.push_back("destroy"); };
    h.render = [&] { log.push_back("render"); };
    auto s1 = loop.EveryFixedUpdate().Subscribe([&](long) { log.push_back("fixedStream"); });
    auto s2 = loop.EveryUpdate().Subscribe([&](long) { log.push_back("everyFrame"); });
    auto s3 = loop.EveryLateUpdate().Subscribe([&](long) { log.push_back("afterFrame"); });
    // Returning true keeps the routine alive. Starting it does not run it: the log holds one
    // entry, placed after update by the Step below.
    auto r = loop.StartRoutine([&] {
        log.push_back("routine");
        return true;
    });
    // A 0.02 s frame holds exactly one fixed step, so each fixed phase is logged once.
    loop.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "fixedStream", "triggers", "input", "everyFrame", "update",
                                             "routine", "async", "tweens", "late", "afterFrame", "destroy", "render"}));
}

TEST(FrameLoopTest, FixedStepsFollowScaledTimeAndTheLargestFrameStep) {
    struct Case {
        float timeScale;
        float frame;
        int frames;
        int expectedSteps;
        float expectedTime;
    };
    // At time scale 0.5, one real second is 0.5 s of game time, or 25 steps of 0.02 s. The 2 s
    // frame is cut to 1/3 s, which holds 16 whole steps, yet unscaled time advances by the full 2
    // s.
    for (Case c : {Case{1, 1 / 60.f, 60, 50, 1.0f}, Case{0.5f, 1 / 60.f, 60, 25, 0.5f}, Case{0, 1 / 60.f, 60, 0, 0},
                   Case{1, 2.0f, 1, 16, 1 / 3.f}}) {
        FrameLoop loop;
        loop.SetTimeScale(c.timeScale);
        int steps = 0;
        loop.GetHooks().fixedUpdate = [&] { ++steps; };
        for (int i = 0; i < c.frames; ++i) loop.Step(c.frame);
        EXPECT_EQ(steps, c.expectedSteps) << c.timeScale << " " << c.frame;
        EXPECT_NEAR(loop.Time(), c.expectedTime, 1e-4);
        EXPECT_NEAR(loop.UnscaledTime(), c.frame * c.frames, 1e-4);
    }
}

TEST(FrameLoopTest, RoutinesStopWhenDoneOrDisposedAndAppEventsNotifyChanges) {
    FrameLoop loop;
    int a = 0, b = 0;
    // Returns false on its third call, which ends the routine, so later steps leave a at 3.
    auto ra = loop.StartRoutine([&] { return ++a < 3; });
    auto rb = loop.StartRoutine([&] {
        ++b;
        return true;
    });
    loop.Step(0.01f);
    rb->Dispose();
    for (int i = 0; i < 5; ++i) loop.Step(0.01f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(loop.RoutineCount(), 0u);

    std::vector<bool> pauses, focus;
    auto p = loop.OnApplicationPause().Subscribe([&](bool v) { pauses.push_back(v); });
    auto f = loop.OnApplicationFocus().Subscribe([&](bool v) { focus.push_back(v); });
    loop.SetApplicationPaused(true);
    // Setting the state it already has sends nothing, so three pause calls give two notices.
    loop.SetApplicationPaused(true);
    loop.SetApplicationPaused(false);
    loop.SetApplicationFocus(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(focus, (std::vector<bool>{false}));
}
