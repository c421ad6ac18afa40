/*
 * Runs SafeAreaUI in a runtime of its own for each case, on a 1000 x 2000 screen, and compares the
 * anchors it writes with a table. The safe area is set before the component exists. The first step
 * must leave the anchors alone, the second must apply them, and a third step after the safe area
 * has changed must not move the component again.
 */
#include <gtest/gtest.h>

#include "framework/ui/SafeAreaUI.h"
#include "platform/analytics/Recorder.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"

using Engine::Vector2;

namespace {

struct Anchors {
    Vector2 min, max;
};

void ExpectAnchors(const Engine::RectTransform& rect, const Anchors& expected, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_NEAR(rect.anchorMin.x, expected.min.x, 1e-5f);
    EXPECT_NEAR(rect.anchorMin.y, expected.min.y, 1e-5f);
    EXPECT_NEAR(rect.anchorMax.x, expected.max.x, 1e-5f);
    EXPECT_NEAR(rect.anchorMax.y, expected.max.y, 1e-5f);
}

}  // namespace

TEST(SafeAreaUI, AnchorsFollowTheSafeAreaExceptOnTheLeftAFrameAfterStart) {
    struct Case {
        const char* name;
        Engine::UI::Rect safeArea;  // on a 1000 x 2000 screen
        bool top, bottom;
        // Expected anchors are fractions of the screen. A safe area from y 100 to 1900 gives 100 /
        // 2000 = 0.05 and 1900 / 2000 = 0.95; one from x 40 that is 900 wide ends at 940 / 1000 =
        // 0.94. An empty entry belongs to a filler that is not bound and is not compared.
        Anchors self, topFiller, bottomFiller;
    };
    const Case cases[] = {
        {"full screen", {0, 0, 1000, 2000}, true, true, {{0, 0}, {1, 1}}, {{0, 1}, {1, 1}}, {{0, 0}, {1, 0}}},
        {"notch and home bar",
         {0, 100, 1000, 1800},
         true,
         true,
         {{0, 0.05f}, {1, 0.95f}},
         {{0, 0.95f}, {1, 1}},
         {{0, 0}, {1, 0.05f}}},
        // A cut-out on the left is not followed: the left edge stays at the screen's edge.
        {"40 px from the left",
         {40, 100, 900, 1800},
         true,
         true,
         {{0, 0.05f}, {0.94f, 0.95f}},
         {{0, 0.95f}, {1, 1}},
         {{0, 0}, {1, 0.05f}}},
        {"no top filler", {0, 100, 1000, 1800}, false, true, {{0, 0.05f}, {1, 0.95f}}, {}, {{0, 0}, {1, 0.05f}}},
        {"no bottom filler", {0, 100, 1000, 1800}, true, false, {{0, 0.05f}, {1, 0.95f}}, {{0, 0.95f}, {1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::MemoryKeyValueStore store;
        Engine::Analytics::Recorder analytics;
        Engine::Runtime runtime{store, analytics};
        runtime.GetScreen().SetSize(1000, 2000);
        runtime.GetScreen().SetSafeArea(c.safeArea);

        auto* object = Engine::GameObject::CreateUI("SafeArea");
        auto* top = Engine::GameObject::CreateUI("Top")->GetRectTransform();
        auto* bottom = Engine::GameObject::CreateUI("Bottom")->GetRectTransform();
        auto* safe = object->AddComponent<Oskel::SafeAreaUI>();
        // The fillers are bound before the first step. One left out must keep its starting
        // anchors, which shows that the component works with either reference empty.
        if (c.top) safe->_top.Reset(top);
        if (c.bottom) safe->_bottom.Reset(bottom);
        // Both anchors at the centre is how a new UI object starts, so this value means that
        // nothing has written to it yet.
        const Anchors untouched{{0.5f, 0.5f}, {0.5f, 0.5f}};

        runtime.Step(1.0f / 60);
        ExpectAnchors(*object->GetRectTransform(), untouched, "self, first frame");
        runtime.Step(1.0f / 60);
        ExpectAnchors(*object->GetRectTransform(), c.self, "self");
        ExpectAnchors(*top, c.top ? c.topFiller : untouched, "top");
        ExpectAnchors(*bottom, c.bottom ? c.bottomFiller : untouched, "bottom");
        // Only anchors: offsets stay as they were.
        EXPECT_EQ(object->GetRectTransform()->sizeDelta, Vector2(100, 100));

        // Applied once: a later change of the safe area is not followed.
        runtime.GetScreen().SetSafeArea({0, 500, 1000, 1000});
        runtime.Step(1.0f / 60);
        ExpectAnchors(*object->GetRectTransform(), c.self, "self, later");
    }
}
