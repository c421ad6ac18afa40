/*
 * Checks how raw finger and mouse events become the state a game reads once per frame. Events may
 * arrive at any moment and wait until BeginFrame turns them into touch phases and button flags, so
 * the tests send events, call BeginFrame and then read. Some tests send raw events themselves;
 * others describe a gesture to ScriptedInput up front, and its steps then come out one per
 * BeginFrame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"

using namespace Engine;

namespace {

// What the first touch looks like in one frame; "-" when there is no touch.
std::string FirstTouch(const InputState& input) {
    // Has to come first, because GetTouch throws for an index with no touch.
    if (input.TouchCount() == 0) return "-";
    const Touch& t = input.GetTouch(0);
    // Indexed by the phase's numeric value, so the names must stay in the order of the TouchPhase
    // values.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    auto num = [](float v) { return std::to_string(static_cast<int>(v)); };
    return std::string(names[static_cast<int>(t.phase)]) + " " + num(t.position.x) + "," + num(t.position.y) + " d" +
           num(t.deltaPosition.x) + "," + num(t.deltaPosition.y);
}

// A gesture and the text of FirstTouch expected after each BeginFrame. The closing "-" shows that
// an ended or cancelled touch is gone one frame later.
struct PhaseCase {
    const char* name;
    std::function<void(ScriptedInput&)> script;
    std::vector<std::string> frames;
};

TEST(InputState, TouchPhasesOverFrames) {
    const std::vector<PhaseCase> cases = {
        {"tap",
         [](ScriptedInput& s) {
             s.Tap({10, 20});
         },
         {"Began 10,20 d0,0", "Ended 10,20 d0,0", "-"}},
        {"drag then hold then lift",
         [](ScriptedInput& s) {
             // The drag covers 30 pixels in 3 frames, so each frame moves by 10; the wait that
             // follows reads as Stationary with no delta.
             s.Press({0, 0}).Drag({30, 0}, 3).Wait(1).Release();
         },
         {"Began 0,0 d0,0", "Moved 10,0 d10,0", "Moved 20,0 d10,0", "Moved 30,0 d10,0", "Stationary 30,0 d0,0",
          "Ended 30,0 d0,0", "-"}},
        {"cancel",
         [](ScriptedInput& s) {
             s.Press({5, 5}).Wait(1).Cancel();
         },
         {"Began 5,5 d0,0", "Stationary 5,5 d0,0", "Canceled 5,5 d0,0", "-"}},
    };
    for (const PhaseCase& c : cases) {
        InputState input;
        ScriptedInput script(input);
        c.script(script);
        std::vector<std::string> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            input.BeginFrame();
            seen.push_back(FirstTouch(input));
        }
        EXPECT_EQ(seen, c.frames) << c.name;
    }
}

TEST(InputState, RawEventsWithinOneFrameNeverLoseAPhase) {
    InputState input;
    // Down, moved and up before the game saw a frame: Began first, the end a frame later.
    input.FingerDown(1, {0, 0});
    // The move folds into the Began frame, which shows the newest position, 4,0, but no delta. The
    // lift at 6,0 is put off a frame and then reports 6 - 4 = 2.
    input.FingerMove(1, {4, 0});
    input.FingerUp(1, {6, 0});
    input.BeginFrame();
    EXPECT_EQ(FirstTouch(input), "Began 4,0 d0,0");
    input.BeginFrame();
    EXPECT_EQ(FirstTouch(input), "Ended 6,0 d2,0");
    // A new touch of the same finger in the frame the old one ends waits its turn.
    input.FingerDown(1, {9, 9});
    input.BeginFrame();
    EXPECT_EQ(FirstTouch(input), "Began 9,9 d0,0");
    // Moves and ups of fingers that are not down are dropped.
    input.FingerMove(7, {1, 1});
    input.FingerUp(7, {1, 1});
    input.BeginFrame();
    // The one touch left is finger 1, still down at 9,9; finger 7 has added nothing.
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST(InputState, TouchesKeepTheOrderTheirFingersWentDown) {
    InputState input;
    input.FingerDown(3, {1, 1});
    input.BeginFrame();
    input.FingerDown(8, {2, 2});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(1).fingerId, 8);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    input.FingerUp(3, {1, 1});
    // The first of these frames shows finger 3 as Ended and the second removes it. Finger 8 then
    // moves from index 1 to index 0, so a finger must be followed by its id and not by its index.
    input.BeginFrame();
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 8);
    EXPECT_THROW(input.GetTouch(1), InvalidOperationException);
}

TEST(InputState, MouseButtonsDownHeldUpPerFrame) {
    InputState input;
    ScriptedInput script(input);
    script.MousePress({3, 4}).MouseDrag({7, 4}).MouseRelease();
    struct Frame {
        bool down, held, up;
        Vector2 position;
    };
    // A button counts as held in the frame it goes down but not in the frame it comes up. The
    // position stays at 7,4 after the release.
    const std::vector<Frame> expected = {{true, true, false, {3, 4}},
                                         {false, true, false, {7, 4}},
                                         {false, false, true, {7, 4}},
                                         {false, false, false, {7, 4}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        input.BeginFrame();
        EXPECT_EQ(input.GetMouseButtonDown(0), expected[i].down) << i;
        EXPECT_EQ(input.GetMouseButton(0), expected[i].held) << i;
        EXPECT_EQ(input.GetMouseButtonUp(0), expected[i].up) << i;
        EXPECT_EQ(input.MousePosition(), expected[i].position) << i;
        EXPECT_FALSE(input.GetMouseButton(1));
    }
    // Down and up between two frames: both seen in one frame, the button not held afterwards.
    input.MouseButtonDown(1);
    input.MouseButtonUp(1);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(1) && input.GetMouseButtonUp(1));
    EXPECT_FALSE(input.GetMouseButton(1));
    // A button number far out of range reads as not held and does not throw.
    EXPECT_FALSE(input.GetMouseButton(99));
}

TEST(InputState, PointerOverUIAsksTheInstalledQuery) {
    InputState input;
    // With no query installed, no point counts as being over the UI.
    EXPECT_FALSE(input.IsPointerOverUI({10, 10}));
    input.SetPointerOverUIQuery([](Vector2 p) { return p.y > 100; });
    EXPECT_FALSE(input.IsPointerOverUI({10, 10}));
    EXPECT_TRUE(input.IsPointerOverUI({10, 110}));
}

}  // namespace
