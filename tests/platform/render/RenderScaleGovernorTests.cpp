#include <gtest/gtest.h>

#include "platform/render/RenderScaleGovernor.h"

namespace Engine {
namespace {

// Feeds `seconds` of frames of `frame` seconds each; returns the scale at the end.
float Feed(RenderScaleGovernor& governor, float frame, float seconds) {
    float scale = governor.Scale();
    for (float t = 0.0f; t < seconds; t += frame) scale = governor.Frame(frame);
    return scale;
}

TEST(RenderScaleGovernorTests, TheSceneGetsAtMostTwoDevicePixelsPerLayoutPixel) {
    const struct {
        double ratio;
        float scale;
    } cases[] = {{1.0, 1.0f}, {2.0, 1.0f}, {2.625, 2.0f / 2.625f}, {3.0, 2.0f / 3.0f}, {4.0, 0.5f},
                 {0.0, 1.0f}, {-1.0, 1.0f}};
    for (const auto& c : cases) {
        RenderScaleGovernor governor(c.ratio);
        EXPECT_FLOAT_EQ(governor.Scale(), c.scale) << c.ratio;
        // Frames with room to spare change nothing.
        EXPECT_FLOAT_EQ(Feed(governor, 1.0f / 60.0f, 30.0f), c.scale) << c.ratio;
    }
}

TEST(RenderScaleGovernorTests, LongFramesLowerTheScaleForAWhileThenItComesBack) {
    RenderScaleGovernor governor(3.0);
    const float ceiling = governor.Ceiling();
    Feed(governor, 1.0f / 60.0f, 3.0f);  // past the start
    const float lowered = Feed(governor, 0.040f, 1.1f);
    EXPECT_LT(lowered, ceiling);
    // Long frames go on: down to the floor and no further.
    EXPECT_FLOAT_EQ(Feed(governor, 0.040f, 20.0f), ceiling * RenderScaleGovernor::Floor);
    // Short frames again: it holds the low scale for a while, then climbs back, a step at a time.
    EXPECT_FLOAT_EQ(Feed(governor, 1.0f / 60.0f, RenderScaleGovernor::Hold - 1.0f),
                    ceiling * RenderScaleGovernor::Floor);
    EXPECT_GT(Feed(governor, 1.0f / 60.0f, 2.0f), ceiling * RenderScaleGovernor::Floor);
    EXPECT_FLOAT_EQ(Feed(governor, 1.0f / 60.0f, 120.0f), ceiling);
}

TEST(RenderScaleGovernorTests, TheStartAndStallsDoNotCount) {
    RenderScaleGovernor governor(3.0);
    // The first frames are slow with uploads: no change.
    EXPECT_FLOAT_EQ(Feed(governor, 0.040f, 1.5f), governor.Ceiling());
    Feed(governor, 1.0f / 60.0f, 2.0f);
    // A hidden page comes back after seconds: one long gap is no load.
    for (int i = 0; i < 5; ++i) governor.Frame(3.0f);
    EXPECT_FLOAT_EQ(governor.Scale(), governor.Ceiling());
}

}  // namespace
}  // namespace Engine
