/*
 * Checks an on-screen frame rate label by stepping a whole runtime and collecting the labels drawn
 * for a frame. The tests cover its layout and tint, its smoothing of real frame time, and that it
 * draws only while enabled and alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/ui/FPSDisplay.h"
#include "platform/analytics/Recorder.h"
#include "platform/gui/Gui.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"

using Engine::UI::Color;

namespace {

// The runtime is built from the store and recorder, and the display is created once the runtime
// exists, so the members must keep this order.
struct FPSWorld : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Oskel::FPSDisplay* display = Engine::GameObject::Create("FPS")->AddComponent<Oskel::FPSDisplay>();

    Engine::GuiLabel Label() {
        std::vector<Engine::GuiLabel> labels = runtime.GetGui().Collect();
        EXPECT_EQ(labels.size(), 1u);
        // The check above does not stop the test, so an empty result needs its own path; front()
        // on an empty vector would be undefined.
        return labels.empty() ? Engine::GuiLabel{} : labels.front();
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) runtime.Step(seconds);
    }
};

}  // namespace

TEST_F(FPSWorld, TheLabelSpansTheTopOfTheScreenAtAFiftiethOfItsHeight) {
    runtime.GetScreen().SetSize(1080, 1920);
    display->_color = Color(1, 0.5f, 0, 0.8f);
    Engine::GuiLabel label = Label();
    // A fiftieth of 1920 is 38.4, which is cut to 38 for both the height and the font size.
    EXPECT_EQ(label.rect, Engine::UI::Rect(0, 0, 1080, 38));
    EXPECT_EQ(label.fontSize, 38);
    EXPECT_EQ(label.alignment, Engine::UI::TextAnchor::UpperLeft);
    EXPECT_EQ(label.color, Color(1, 0.5f, 0, 0.8f));  // white text under the display's tint
    // The drawing colour is shared by everything drawn, so the display must put it back after
    // using its tint.
    EXPECT_EQ(Engine::Gui::color, Color::White());
    // Nothing measured yet: no rate to show, and no division by zero.
    EXPECT_EQ(label.text, "0.0 ms (0 fps)");
}

TEST_F(FPSWorld, SmoothsTheRealFrameTimeByATenthAFrame) {
    runtime.Loop().SetTimeScale(0.25f);  // game time does not count
    // After 300 frames hardly anything of the starting 0 is left, as nine tenths of the gap remain
    // each time. The average settles at 16.7 ms, or 59.9 fps, shown as 60.
    Frames(300, 0.0167f);
    EXPECT_EQ(Label().text, "16.7 ms (60 fps)");
    // One slow frame moves it a tenth of the way: 16.7 + (116.7 - 16.7) / 10.
    Frames(1, 0.1167f);
    // 1000 / 26.7 is about 37.5, and the exact figure lies just below the half, so it shows as 37.
    EXPECT_EQ(Label().text, "26.7 ms (37 fps)");
}

TEST_F(FPSWorld, DrawsOnlyWhileEnabled) {
    display->SetEnabled(false);
    EXPECT_TRUE(runtime.GetGui().Collect().empty());
    display->SetEnabled(true);
    EXPECT_EQ(runtime.GetGui().Collect().size(), 1u);
    Engine::Destroy(display);
    // The step lets the destruction take effect before the labels are collected again.
    runtime.Step(1.0f / 60);
    EXPECT_TRUE(runtime.GetGui().Collect().empty());
}
