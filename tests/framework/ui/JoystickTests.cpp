/*
 * Drives the on-screen joystick, loaded from its prefab, and checks both what is shown and what
 * its direction stream reports. The fixture builds a runtime, a canvas and the prefab instance and
 * records every published direction. The tests call the touch handlers directly with made-up
 * pointers, so no input service is involved, and step the runtime to let the canvas group reach
 * its final opacity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/input/IDeviceInputData.h"
#include "framework/installers/FrameworkComponents.h"
#include "framework/ui/Joystick.h"
#include "framework/ui/JoystickView.h"
#include "platform/analytics/Recorder.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Phase and delta are fixed, since a test chooses the kind of touch by the handler it calls and
// varies only position and UI flag.
struct Pointer : Oskel::IDeviceInputData {
    Vector3 position{0.0f};
    bool overUI = false;
    bool PointerOverUI() const override { return overUI; }
    Engine::TouchPhase Phase() const override { return Engine::TouchPhase::Moved; }
    Vector3 Position() const override { return position; }
    Vector3 Delta() const override { return Vector3(0.0f); }
};

Pointer At(float x, float y, bool overUI = false) {
    Pointer p;
    p.position = {x, y, 0};
    p.overUI = overUI;
    return p;
}

// Positions are in screen pixels and pass through the scaling of the canvas, so a small tolerance
// absorbs rounding.
void ExpectAt(const Engine::RectTransform& rect, Vector2 expected) {
    EXPECT_NEAR(rect.Position().x, expected.x, 1e-3f);
    EXPECT_NEAR(rect.Position().y, expected.y, 1e-3f);
}

// The shipped joystick prefab in a canvas on a 1440 x 2560 screen: two pixels per canvas unit,
// so the 240-unit ring with its 100-unit knob gives a radius of (120 - 50) x 2 = 140 pixels.
struct JoystickWorld : ::testing::Test {
    static constexpr float Radius = 140.0f;

    // Members are built in this order: the runtime needs the store and the recorder, and the
    // prefab library needs the component registry of the runtime.
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", Registered(runtime.Components())};
    Engine::UI::Canvas* canvas = nullptr;
    Oskel::Joystick* joystick = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::RectTransform* base = nullptr;
    Engine::RectTransform* stick = nullptr;
    std::vector<Vector2> directions;
    Engine::Rx::DisposablePtr subscription;

    // Registers the framework components and returns the same registry, so this happens inside the
    // initialiser of the library, before any prefab is loaded.
    static Engine::ComponentRegistry& Registered(Engine::ComponentRegistry& registry) {
        Oskel::RegisterFrameworkComponents(registry);
        return registry;
    }

    JoystickWorld() {
        // The size is set before the canvas is made, because the pixel positions and the radius
        // expected below hold only for this screen.
        runtime.GetScreen().SetSize(1440, 2560);
        auto* canvasObject = Engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        auto* root = Engine::Instantiate(prefabs.Load("prefabs/ui/joystick.json"), canvasObject);
        joystick = root->GetComponent<Oskel::Joystick>();
        group = root->GetComponent<Engine::UI::CanvasGroup>();
        base = root->Find("Base")->GetRectTransform();
        // The knob is a child of the ring, so it goes along when the ring is placed under the
        // finger.
        stick = root->Find("Base/Stick")->GetRectTransform();
        // Subscribing replays nothing here: the list stays empty until a touch is handled, and two
        // tests rely on that.
        subscription = joystick->Direction().Subscribe([this](const Vector2& d) { directions.push_back(d); });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(1.0f / 60);
    }
};

}  // namespace

TEST_F(JoystickWorld, ShowsWhereTheTouchStartsAndKeepsTheKnobWithinTheRing) {
    // Stops the test at once if the prefab gives another radius, as the positions below are
    // computed from this one.
    ASSERT_FLOAT_EQ(joystick->Radius(), Radius);
    EXPECT_FLOAT_EQ(group->alpha, 0);

    joystick->OnTouchStarted(At(400, 600));
    EXPECT_TRUE(joystick->Moving().Value());
    ExpectAt(*base, {400, 600});
    canvas->UpdateLayout();  // a layout pass keeps the ring where the finger landed
    ExpectAt(*base, {400, 600});
    // Ten frames are about 0.17 seconds, by which time the joystick must be fully visible.
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    struct Case {
        Vector2 finger;
        Vector2 direction;
    };
    // Half way up is 70 of 140 pixels, hence 0.5. In the last row the finger is off by -420 and
    // -560, a distance of 700 or five radii, so the direction is cut to length 1: -420/700 = -0.6
    // and -560/700 = -0.8.
    const Case cases[] = {
        {{400 + 2 * Radius, 600}, {1, 0}},     // beyond the ring: clamped to its edge
        {{400, 600 + Radius / 2}, {0, 0.5f}},  // half way up
        {{400 - 3 * Radius, 600 - 4 * Radius}, {-0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        joystick->OnTouched(At(c.finger.x, c.finger.y));
        // Reading the last element of an empty vector is undefined, so the test must stop here if
        // nothing was published.
        ASSERT_FALSE(directions.empty());
        EXPECT_NEAR(directions.back().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(directions.back().y, c.direction.y, 1e-5f);
        // The knob sits at the centre of the ring plus direction times radius; in the first row
        // that is 540, 600 although the finger is at 680.
        ExpectAt(*stick, Vector2(400, 600) + c.direction * Radius);
    }

    // Lifting the finger hides it, on real time: a paused game still sees it go.
    runtime.Loop().SetTimeScale(0);
    joystick->OnTouchEnded(At(400, 600));
    EXPECT_FALSE(joystick->Moving().Value());
    // Ending a touch publishes a zero direction, so a subscriber that steers by the last value
    // comes to rest.
    EXPECT_EQ(directions.back(), Vector2(0, 0));
    ExpectAt(*stick, {400, 600});
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(JoystickWorld, ATouchThatStartsOnTheUIIsNotTheJoysticks) {
    joystick->OnTouchStarted(At(400, 600, true));
    // This position is off the UI, yet it is ignored too: the start decides for the whole touch.
    joystick->OnTouched(At(500, 600));
    Frames(10);
    EXPECT_FALSE(joystick->Moving().Value());
    EXPECT_TRUE(directions.empty());
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST_F(JoystickWorld, SetEnableActsOnChangesOnlyAndDisablingHides) {
    // A joystick begins disabled. The handlers called directly by these tests work regardless of
    // that.
    EXPECT_FALSE(joystick->IsEnabled());
    joystick->SetEnable(true);
    EXPECT_TRUE(joystick->IsEnabled());
    // Enabling alone publishes no direction.
    EXPECT_TRUE(directions.empty());

    joystick->OnTouchStarted(At(400, 600));
    joystick->OnTouched(At(450, 600));
    // Drops what the touch at 450 published, so only the effect of disabling is left to compare.
    directions.clear();
    joystick->SetEnable(false);
    EXPECT_FALSE(joystick->IsEnabled());
    EXPECT_FALSE(joystick->Moving().Value());
    // Disabling in the middle of a touch ends it much as lifting the finger does, with a single
    // zero direction.
    EXPECT_EQ(directions, std::vector<Vector2>{Vector2(0, 0)});

    joystick->SetEnable(false);
    // The second call changes nothing, so it publishes no further zero.
    EXPECT_EQ(directions.size(), 1u);
}
