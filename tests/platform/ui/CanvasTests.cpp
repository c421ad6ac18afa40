/*
 * Checks how a canvas turns anchors, pivots and offsets in its own units into rectangles in screen
 * pixels. The tests set a screen size, build objects through the UIWorld fixture and compare the
 * resolved rectangles, whose y runs upwards from the bottom-left corner. The numbers rest on a
 * reference of 720 x 1280, so a 1440 x 2560 screen doubles them. A write to a transform or an
 * anchored position is followed by UpdateLayout before the other is read back.
 */
#include <cmath>

#include "UIWorld.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Image.h"

using namespace UITest;

// The match blends the two ratios as powers, not linearly: at 1440 x 1280 the width ratio is 2 and
// the height ratio 1, so 0.5 gives the square root of 2, where an average would give 1.5.
TEST_F(UIWorld, ScaleFactorBlendsWidthAndHeightMatches) {
    struct Case {
        int width, height;
        float match, scale;
    } cases[] = {
        {720, 1280, 0.0f, 1.0f},  {1440, 2560, 0.0f, 2.0f}, {1080, 1920, 0.5f, 1.5f},
        {1440, 1280, 0.0f, 2.0f}, {1440, 1280, 1.0f, 1.0f}, {1440, 1280, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        screen.SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.width << "x" << c.height << " match " << c.match;
        EXPECT_NEAR(canvas->Size().x * c.scale, float(c.width), 1e-2f);
        EXPECT_EQ(screen.SafeArea(), UI::Rect(0, 0, float(c.width), float(c.height)));  // follows a full-screen area
    }
}

TEST_F(UIWorld, RectsResolveAnchorsPivotsAndParentsInScreenPixels) {
    screen.SetSize(1440, 2560);  // canvas scale 2, 720 x 1280 units
    // A stretched panel inset 20 units, with a child hanging from its top-right corner.
    auto* panel = Rect("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    struct Case {
        const char* name;
        bool inPanel;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        UI::Rect expected;  // pixels
    } cases[] = {
        {"centred", false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {640, 1270, 200, 100}},
        {"corner", false, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 100}, {10, 10, 200, 200}},
        {"top right", false, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1220, 2440, 200, 100}},
        {"top bar", false, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 2360, 1440, 200}},
        {"stretched in panel", true, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 40, 1360, 2480}},
        {"half of panel", true, {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {-10, 0}, {720, 40, 660, 1240}},
        {"panel top right", true, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 30}, {1340, 2460, 60, 60}},
    };
    // In "centred" the anchor is at (720, 1280) px, the offset moves the pivot to (740, 1320), and
    // half of the 200 x 100 px size comes off, giving (640, 1270). With split anchors sizeDelta
    // adds to the anchored span: "half of panel" is 340 - 10 = 330 units wide, or 660 px.
    for (const Case& c : cases) {
        auto* go = Rect(c.name, c.inPanel ? panel : nullptr, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition,
                        c.sizeDelta);
        SCOPED_TRACE(c.name);
        ExpectRect(ScreenRect(go), c.expected);
    }
    // A scaled parent scales its children around its pivot.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel's 1360 x 2480 px halve about its centre at (720, 1280), which puts the corner at
    // (380, 660).
    auto* inner = Rect("inner", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(ScreenRect(inner), {380, 660, 680, 1240});
}

TEST_F(UIWorld, WorldPositionIsThePivotInPixelsAndTransformMovesAreKept) {
    screen.SetSize(1440, 2560);
    auto* box = Rect("Box", nullptr, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-50, -50}, {100, 100});
    canvas->UpdateLayout();
    Vector3 p = box->GetTransform().Position();
    EXPECT_NEAR(p.x, 1340, 1e-3f);
    EXPECT_NEAR(p.y, 2460, 1e-3f);

    // Moving through the Transform (as a world-space move or tween does) becomes the new anchored position.
    box->GetTransform().SetPosition({100, 200, 0});
    canvas->UpdateLayout();
    ExpectRect(ScreenRect(box), {0, 100, 200, 200});
    // 100 px is 50 units, measured from an anchor at the right edge, 720 units across.
    EXPECT_NEAR(box->GetRectTransform()->anchoredPosition.x, 50 - 720, 1e-3f);

    // And anchored moves still work afterwards.
    box->GetRectTransform()->anchoredPosition = {-50, -50};
    canvas->UpdateLayout();
    EXPECT_NEAR(box->GetTransform().Position().x, 1340, 1e-3f);

    // A template copy shown and moved in the same frame keeps the move.
    auto* label = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    label->SetActive(false);
    label->AddComponent<Image>();
    label->SetActive(true);
    // No layout runs between activation and this move, so the next pass must take the new position
    // in, not restore the anchored one.
    label->GetTransform().SetPosition({300, 400, 0});
    canvas->UpdateLayout();
    EXPECT_NEAR(ScreenRect(label).Center().x, 300, 1e-3f);
    EXPECT_NEAR(ScreenRect(label).Center().y, 400, 1e-3f);
}

TEST_F(UIWorld, RectOfARectOutsideTheCanvasFails) {
    // Created without a parent, so it has no canvas above it to resolve against.
    auto* stray = GameObject::CreateUI("Stray");
    EXPECT_THROW(canvas->RectOf(*stray->GetRectTransform()), InvalidOperationException);
}
