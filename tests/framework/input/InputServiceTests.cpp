/*
 * Sends scripted touches and mouse actions through a frame loop and checks what the input service
 * publishes on its started, touched and ended streams. A world object ties loop, input state,
 * script and service together and turns each event into a line of text with stream, phase,
 * position and delta. A test usually calls Initialize, queues a script, plays it frame by frame
 * and compares the lines. Whether the world has a touch device decides if the service reads
 * touches or the mouse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/input/InputService.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/time/FrameLoop.h"

using namespace Oskel;
using Engine::Vector2;

namespace {

// A frame loop that polls the input state, and the service's events as text, one line per event.
struct InputWorld {
    // Declaration order matters: the script and the service are built from input and loop, so
    // those two come first, and the subscriptions, declared last, are destroyed first.
    Engine::FrameLoop loop;
    Engine::InputState input;
    Engine::ScriptedInput script{input};
    InputService service{input, loop};
    std::vector<std::string> events;
    std::vector<Engine::Rx::DisposablePtr> subscriptions;

    explicit InputWorld(bool hasTouchDevice) {
        input.SetHasTouchDevice(hasTouchDevice);
        // This hook and the subscribers below capture the world's address, so a world must not be
        // copied or moved once built.
        loop.GetHooks().input = [this] { input.BeginFrame(); };
        // Subscribing here, before a test calls Initialize, means that the very first event is
        // recorded too.
        Record("Started", service.TouchStarted());
        Record("Touched", service.Touched());
        Record("Ended", service.TouchEnded());
    }

    void Record(const std::string& stream, IInputService::Stream source) {
        subscriptions.push_back(source.Subscribe([this, stream](const IDeviceInputData* data) {
            // The phase is used as an index, so the names must stand in the order of the numeric
            // values of Engine::TouchPhase.
            static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            // Cuts to whole numbers, so the scripts use distances that divide evenly over their
            // frames.
            auto num = [](float v) { return std::to_string(static_cast<int>(v)); };
            events.push_back(stream + " " + phases[static_cast<int>(data->Phase())] + " " + num(data->Position().x) +
                             "," + num(data->Position().y) + " d" + num(data->Delta().x) + "," + num(data->Delta().y) +
                             (data->PointerOverUI() ? " UI" : ""));
        }));
    }

    // Runs frames until the script has played, plus `extra` frames.
    void Play(int extra = 1) {
        while (!script.IsIdle()) loop.Step(1.0f / 60);
        for (int i = 0; i < extra; ++i) loop.Step(1.0f / 60);
    }
};

struct EventCase {
    const char* name;
    bool hasTouchDevice;
    std::function<void(Engine::ScriptedInput&)> script;
    std::vector<std::string> events;
};

TEST(InputService, EachFrameWithInputGivesOneEventOnOneStream) {
    const std::vector<EventCase> cases = {
        {"drag on the touch screen",
         true,
         [](auto& s) {
             // A drag of 20 pixels over 2 frames moves 10 in each, and the frame spent waiting is
             // Stationary with no delta.
             s.Press({100, 50}).Drag({120, 50}, 2).Wait(1).Release();
         },
         {"Started Began 100,50 d0,0", "Touched Moved 110,50 d10,0", "Touched Moved 120,50 d10,0",
          "Touched Stationary 120,50 d0,0", "Ended Ended 120,50 d0,0"}},
        {"canceled touch never ends",
         true,
         [](auto& s) {
             // Cancelling is published on the touched stream, so a subscriber that listens only
             // for ended touches does not hear of it.
             s.Press({1, 2}).Cancel();
         },
         {"Started Began 1,2 d0,0", "Touched Canceled 1,2 d0,0"}},
        {"second finger ignored",
         true,
         [](auto& s) {
             // Finger 1 lands while finger 0 is still down, and that frame reports finger 0 as
             // Stationary at 1,1. Its own position 9,9 first appears after finger 0 has ended.
             s.Press({1, 1}, 0).Press({9, 9}, 1).Release(0).Wait(1).Release(1);
         },
         {"Started Began 1,1 d0,0", "Touched Stationary 1,1 d0,0", "Ended Ended 1,1 d0,0",
          // the second finger becomes the first touch mid-way: no start of its own
          "Touched Stationary 9,9 d0,0", "Ended Ended 9,9 d0,0"}},
        {"mouse stands in without a touch screen",
         false,
         [](auto& s) {
             s.MousePress({10, 10}).MouseDrag({16, 10}, 2).Wait(1).MouseRelease();
         },
         {"Started Began 10,10 d0,0", "Touched Moved 13,10 d3,0", "Touched Moved 16,10 d3,0",
          "Touched Stationary 16,10 d0,0", "Ended Ended 16,10 d0,0"}},
        {"mouse is not read while a touch screen is present",
         true,
         [](auto& s) {
             s.MousePress({10, 10}).MouseRelease();
         },
         {}},
        {"touches are not read on the mouse source",
         false,
         [](auto& s) {
             s.Tap({10, 10});
         },
         {}},
    };
    for (const EventCase& c : cases) {
        // A new world for each row keeps a touch or a recorded line from carrying over into the
        // next one.
        InputWorld world(c.hasTouchDevice);
        world.service.Initialize();
        c.script(world.script);
        // The extra frames let a stray event after the end of the script show up in the
        // comparison.
        world.Play(2);
        EXPECT_EQ(world.events, c.events) << c.name;
    }
}

TEST(InputService, MousePressAndReleaseInOneFrameIsAPress) {
    InputWorld world(false);
    world.service.Initialize();
    world.input.MouseMove({4, 4});
    world.input.MouseButtonDown(0);
    world.input.MouseButtonUp(0);
    world.Play(2);
    // The press and the release both arrive before the first frame, and the two frames stepped
    // give a start without an end. A subscriber can therefore not count on an Ended event after
    // every start.
    EXPECT_EQ(world.events, std::vector<std::string>{"Started Began 4,4 d0,0"});
}

TEST(InputService, WithoutInputTheViewKeepsTheLastTouch) {
    InputWorld world(true);
    const IDeviceInputData* last = nullptr;
    // Keeps the pointer rather than a copy, so the checks below read the view itself after further
    // frames without input.
    auto sub = world.service.TouchEnded().Subscribe([&](const IDeviceInputData* data) { last = data; });
    world.service.Initialize();
    world.script.Press({30, 40}).Drag({35, 40}).Release();
    world.Play(3);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Phase(), Engine::TouchPhase::Ended);
    EXPECT_EQ(last->Position(), Engine::Vector3(35, 40, 0));
    // Press, one step of dragging and release make three events; the idle frames after them add
    // none.
    EXPECT_EQ(world.events.size(), 3u);
}

// The service reports whether the pointer is over the UI and leaves the decision to its
// subscribers (the menu and the joystick skip such touches; steering does not look).
TEST(InputService, OverUITouchesAreFlaggedNotDropped) {
    for (bool touchScreen : {true, false}) {
        InputWorld world(touchScreen);
        // Treats everything from y 1000 upwards as covered by the UI, so 1100 is flagged and 10 is
        // not.
        world.input.SetPointerOverUIQuery([](Vector2 p) { return p.y >= 1000; });
        world.service.Initialize();
        // A tap or click gives a start and an end with nothing in between, hence four lines for
        // two of them on either device.
        if (touchScreen)
            world.script.Tap({5, 1100}).Tap({5, 10});
        else
            world.script.Click({5, 1100}).Click({5, 10});
        world.Play();
        EXPECT_EQ(world.events, (std::vector<std::string>{"Started Began 5,1100 d0,0 UI", "Ended Ended 5,1100 d0,0 UI",
                                                          "Started Began 5,10 d0,0", "Ended Ended 5,10 d0,0"}))
            << (touchScreen ? "touch" : "mouse");
    }
}

TEST(InputService, NothingBeforeInitializeOrAfterDispose) {
    InputWorld world(true);
    world.script.Tap({1, 1});
    world.Play();
    EXPECT_TRUE(world.events.empty());

    world.service.Initialize();
    world.script.Press({2, 2});
    // No extra frame here: with the finger still down it would add a Stationary line.
    world.Play(0);
    // The tap at 1,1 played before Initialize does not turn up late either.
    EXPECT_EQ(world.events, std::vector<std::string>{"Started Began 2,2 d0,0"});

    // Disposing twice must work like disposing once.
    world.service.Dispose();
    world.service.Dispose();
    // The finger that went down at 2,2 has not been lifted, so a service still listening would
    // report this drag and release.
    world.script.Drag({5, 5}).Release();
    world.Play();
    EXPECT_EQ(world.events.size(), 1u);
}

}  // namespace
