// Recorded input: the text reads as written by hand or by the recorder, a bad line is one error
// naming the file and line, and what a recorder saw plays back into the input exactly as it came.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/input/InputScript.h"
#include "support/RunProgram.h"

using namespace Engine;

namespace {

// One faulty script and the error expected of it. Lines count from 1 and include blank lines and
// comments.
struct BadLine {
    const char* text;
    int line;          // the line the error names
    const char* says;  // a piece of the reason
};

TEST(InputScript, ABadLineIsOneErrorNamingTheFileAndLine) {
    const BadLine cases[] = {
        {"x dt 0.1", 1, "expected a frame number"},
        {"-1 down 0.5 0.5", 1, "expected a frame number"},
        {"# fine\n30 down 0.5", 2, "X Y"},
        {"30 down 2.5 0.2", 1, "from 0 to 1"},
        {"30 move 0.5 -1.01", 1, "from 0 to 1"},
        {"30 move nan 0.1", 1, "from 0 to 1"},
        {"30 up 0.1 0.2 0.3", 1, "X Y"},
        {"30 dt 0", 1, "above 0"},
        {"30 dt 2", 1, "at most"},
        {"30 dt 0.02\n30 dt 0.03", 2, "has a time step already"},
        {"30 tap 0.5 0.5", 1, "expected \"F dt SECONDS\""},
        {"30", 1, "expected"},
        {"30 key Left", 1, "F key NAME down|up"},
        {"30 key Left pressed", 1, "F key NAME down|up"},
        {"\n\n40 dt 0.02\r\n30 dt 0.02\n40 dt 0.01", 5, "has a time step already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::Parse(c.text, "run.txt");
            ADD_FAILURE() << "read without an error";
        } catch (const DataError& e) {
            const std::string what = e.what();
            // rfind with start 0 can match only at the very beginning, so this checks a prefix
            // such as "run.txt:2: ".
            EXPECT_EQ(what.rfind("run.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // The message stays on one line even when the script has several.
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

TEST(InputScript, ReadsWhatPeopleWriteAndWhatItWrites) {
    // The text mixes line endings, a comment, a blank line, indentation, extra spaces and frames
    // out of order. Events come out sorted by frame, and the two for frame 32 keep their written
    // order.
    const auto script = InputScript::Parse(
        "# tap, then hold left\r\n\n  30 down 0.5 0.7\n32 up 0.5 0.7\n32 dt 0.05\n41 key Left   down\n"
        "40 key Keypad Enter down\n33 move -0.25 1.5",
        "hand.txt");
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, InputScriptEvent::Kind::Down);
    EXPECT_EQ(e[0].frame, 30);
    EXPECT_DOUBLE_EQ(e[0].y, 0.7);
    EXPECT_EQ(e[2].kind, InputScriptEvent::Kind::Step);
    EXPECT_FLOAT_EQ(e[2].seconds, 0.05f);
    EXPECT_DOUBLE_EQ(e[3].x, -0.25) << "a held pointer dragged past the edge";
    // The last word of a key line is the state and what precedes it is the name, so a name may
    // contain spaces. The extra spaces after Left below are trimmed.
    EXPECT_EQ(e[4].key, "Keypad Enter");
    EXPECT_EQ(e[5].key, "Left");
    EXPECT_EQ(e[5].kind, InputScriptEvent::Kind::KeyDown);
    // One past the frame of the last event, which is 41.
    EXPECT_EQ(script.EndFrame(), 42);

    // Every line the writer makes reads back as the same event, to the last bit.
    std::string text;
    for (const auto& event : e) text += InputScript::Line(event) + "\n";
    InputScriptEvent odd;
    odd.frame = 7;
    odd.kind = InputScriptEvent::Kind::Move;
    // Neither number survives printing with the usual six digits: they would read back as 0.333333
    // and 1.
    odd.x = 1.0 / 3.0;
    odd.y = 1.0 - 1e-12;
    text += InputScript::Line(odd) + "\n";
    // Cuts off the odd event, which is the last line written. At frame 7 it would sort to the
    // front and shift all the indices compared below.
    const auto again = InputScript::Parse(text.substr(0, text.find("7 move")), "again.txt").Events();
    ASSERT_EQ(again.size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(InputScript::Line(again[i]), InputScript::Line(e[i]));
    const auto back = InputScript::Parse(InputScript::Line(odd), "odd.txt").Events().at(0);
    // Plain equality on purpose, as EXPECT_DOUBLE_EQ would accept a value a few bits off.
    EXPECT_EQ(back.x, odd.x);
    EXPECT_EQ(back.y, odd.y);
}

// The raw events an input receives, one text a frame.
struct Log {
    // Starts with one empty entry so that back() is valid before the first frame is closed.
    std::vector<std::string> frames{""};
    // The observer keeps this Log's address, so the Log must stay in place while the input can
    // still send events.
    void Observe(InputState& input) {
        input.SetEventObserver([this](const InputState::Event& e) {
            frames.back() += std::to_string(int(e.kind)) + ":" + std::to_string(e.id) + "@" +
                             std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)) + " ";
        });
    }
};

// Plays one hand through a recorder twice, as fingers and as a mouse, then replays the file into a
// fresh input and compares the raw events frame by frame. The finger ids differ on purpose: 3 and
// 5 are recorded, and both replay as finger 0.
TEST(InputScript, WhatTheRecorderSawPlaysBackIntoTheInputAsItCame) {
    VarnikTest::TempDir dir;
    const auto file = dir.path / "run.txt";
    constexpr int W = 720, H = 1280;
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "fingers" : "mouse");
        // The player's hand: a tap in one frame, a drag over frames, a second finger that is not
        // the pointer, keys, a long frame, and a drag the program plays itself (not the player's).
        std::vector<std::function<void(InputState&, InputScriptRecorder&)>> frames = {
            [&](InputState& in, InputScriptRecorder&) {
                if (touch) {
                    in.FingerDown(3, {360, 640});
                    in.FingerUp(3, {360, 640});
                } else {
                    in.MouseMove({360, 640});
                    in.MouseButtonDown(0);
                    in.MouseButtonUp(0);
                }
            },
            [&](InputState& in, InputScriptRecorder& r) {
                // Keys are handed to the recorder directly, whereas pointer events reach it
                // through the input it was built on.
                r.Key("Left", true);
                if (touch)
                    in.FingerDown(5, {100, 200});
                else {
                    in.MouseMove({100, 200});
                    in.MouseButtonDown(0);
                }
            },
            [&](InputState& in, InputScriptRecorder& r) {
                r.Step(0.05f);
                if (touch) {
                    // Finger 5 is already down, so it stays the pointer, and nothing of finger 6
                    // may appear in frame 12 of the replay.
                    in.FingerDown(6, {700, 10});  // a second finger
                    in.FingerMove(5, {150, 210});
                } else {
                    in.MouseMove({150, 210});
                }
            },
            [&](InputState& in, InputScriptRecorder& r) {
                r.Suspend(true);
                // Sent while the recorder is suspended, so it must be missing from frame 13 of the
                // replay.
                in.FingerDown(1 << 20, {1, 1});
                r.Suspend(false);
                r.Key("Left", false);
                if (touch)
                    in.FingerUp(5, {151, 211});
                else {
                    in.MouseMove({151, 211});
                    in.MouseButtonUp(0);
                }
            },
        };
        {
            // This block ends the recorder's life before the file is loaded below.
            InputState recorded;
            recorded.SetHasTouchDevice(touch);
            InputScriptRecorder recorder(file, recorded);
            for (size_t f = 0; f < frames.size(); ++f) {
                // The four steps become frames 10 to 13. The recorder's frame is closed before the
                // input starts its next one, and the size given here relates pixels to the
                // fractions the script stores.
                recorder.BeginFrame(long(f) + 10, W, H);
                frames[f](recorded, recorder);
                recorder.EndFrame();
                recorded.BeginFrame();
            }
        }
        const InputScript script = InputScript::Load(file);
        InputScriptPlayer player(script);
        InputState played;
        // This decides the form of the replay: finger events when set, mouse events when not.
        played.SetHasTouchDevice(touch);
        Log log;
        log.Observe(played);
        std::vector<std::string> keys;
        std::vector<float> steps;
        std::vector<bool> leftHeld;
        // Runs from before the first recorded frame to past the last, so the quiet frames on both
        // sides are checked too.
        for (long f = 0; f < 16; ++f) {
            steps.push_back(player.Frame(f, played, W, H, [&](const std::string& name, bool down) {
                keys.push_back(std::to_string(f) + " " + name + (down ? " down" : " up"));
            }));
            leftHeld.push_back(player.IsHeld("left"));
            played.BeginFrame();
            // Opens a new entry, so frames[f] holds just what arrived during replay frame f.
            log.frames.emplace_back();
        }
        // Pointer events: finger 0 or the left button, at the same pixels.
        const std::string down = touch ? "0:0@" : "5:0@";
        const std::string up = touch ? "2:0@" : "6:0@";
        const std::string move = touch ? "1:0@" : "4:0@";
        // A mouse button event carries no position, hence the 0,0, so the player sends a move
        // ahead of each press and release.
        EXPECT_EQ(log.frames[10],
                  touch ? down + "360,640 " + up + "360,640 " : "4:0@360,640 5:0@0,0 4:0@360,640 6:0@0,0 ");
        EXPECT_EQ(log.frames[11], touch ? down + "100,200 " : "4:0@100,200 5:0@0,0 ");
        EXPECT_EQ(log.frames[12], move + "150,210 ");
        // The mouse moves twice to one spot: once for the recorded drag move and once ahead of the
        // release.
        EXPECT_EQ(log.frames[13], touch ? up + "151,211 " : "4:0@151,211 4:0@151,211 6:0@0,0 ");
        for (long f : {0, 9, 14, 15}) EXPECT_EQ(log.frames[f], "") << "frame " << f;
        EXPECT_EQ(keys, (std::vector<std::string>{"11 Left down", "13 Left up"}));
        // The key counts as held from the frame of its press and no longer in the frame of its
        // release. The look-up ignores case, as it was recorded as "Left".
        EXPECT_FALSE(leftHeld[10]);
        EXPECT_TRUE(leftHeld[11] && leftHeld[12]);
        EXPECT_FALSE(leftHeld[13]);
        EXPECT_FLOAT_EQ(steps[12], 0.05f);
        // A frame with no recorded step runs at the default one.
        EXPECT_FLOAT_EQ(steps[11], InputScript::DefaultStep);
        EXPECT_TRUE(player.Finished());
    }
}

TEST(InputScript, AnUnreadableFileIsOneErrorNamingIt) {
    try {
        InputScript::Load("/nonexistent/replay.txt");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/replay.txt"), std::string::npos);
    }
}

}  // namespace
