/*
 * Drives taps, drags and mouse clicks through the event system and checks which buttons they
 * click. A test queues gestures on the script, then plays them frame by frame: the input state
 * begins a frame and the event system processes it. Buttons made by the fixture append their name
 * to a shared string when clicked, so that string records both which buttons fired and in what
 * order. Other tests read the pressed button, its tint and whether a point lies over the UI.
 */
#include <functional>
#include <string>

#include "UIWorld.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

using namespace UITest;

namespace {

// The script and the event system share one input state, which is declared first because both bind
// to it on construction.
struct EventSystemTest : UIWorld {
    // A 200 x 100 button with its image at (100, 100), counting its clicks.
    Button* MakeButton(const char* name, Vector2 at, GameObject* parent = nullptr) {
        auto* go = Box(name, parent, at, {200, 100});
        go->AddComponent<Image>();
        auto* button = go->AddComponent<Button>();
        // The handler keeps the name as a bare pointer, so pass a string that outlives the
        // subscription, such as a literal.
        subscriptions.Add(button->OnClick().Subscribe([this, name](Rx::Unit) { clicks += name; }));
        return button;
    }
    // BeginFrame has to come before Process, so that the event system sees the input of the frame
    // it handles.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.BeginFrame();
            events.Process();
        }
    }
    // The count is taken once, before the first frame, so queue every gesture before calling this.
    // The extra frame runs after the pending ones.
    void PlayAll() { Frames(int(script.PendingFrames()) + 1); }

    InputState input;
    ScriptedInput script{input};
    EventSystem events{input};
    Rx::CompositeDisposable subscriptions;
    std::string clicks;
    GameObject* group = nullptr;  // where MakeButton's callers put their buttons
};

}  // namespace

TEST_F(EventSystemTest, TapClicksOnlyAReachableInteractableButton) {
    struct Case {
        const char* name;
        std::function<void(EventSystemTest&, Button&)> setup;
        bool clicks;
    } cases[] = {
        {"plain", [](auto&, Button&) {}, true},
        {"not interactable", [](auto&, Button& b) { b.SetInteractable(false); }, false},
        {"inactive", [](auto&, Button& b) { b.GetGameObject().SetActive(false); }, false},
        {"under a faded group that lets pointers through",
         [](auto&, Button& b) {
             // The group sits on the parent, so the button must inherit its settings to miss the
             // tap.
             auto* g = b.GetGameObject().Parent()->AddComponent<CanvasGroup>();
             g->alpha = 0;
             g->blocksRaycasts = false;
         },
         false},
        {"under a group that is not interactable",
         [](auto&, Button& b) { b.GetGameObject().Parent()->AddComponent<CanvasGroup>()->interactable = false; },
         false},
        {"under a group that ignores its non-interactable parents",
         [](auto&, Button& b) {
             // The button's own group cuts it off from the parent's setting and is itself left
             // interactable, so the tap still counts.
             b.GetGameObject().Parent()->AddComponent<CanvasGroup>()->interactable = false;
             b.GetGameObject().AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"covered by a later sibling",
         [](EventSystemTest& t, Button&) {
             // The button already exists when setup runs, which makes this box the later sibling,
             // and its 400 x 400 area takes in the tap at (150, 150).
             t.Box("Cover", t.group, {0, 0}, {400, 400})->AddComponent<Image>();
         },
         false},
        {"covered by an image that takes no pointers",
         [](EventSystemTest& t, Button&) {
             t.Box("Cover", t.group, {0, 0}, {400, 400})->AddComponent<Image>()->raycastTarget = false;
         },
         true},
        {"covered by a canvas sorted on top",
         [](EventSystemTest& t, Button&) {
             auto* top = GameObject::CreateUI("Top");
             top->AddComponent<Canvas>()->sortingOrder = 1;
             t.Rect("Cover", top, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
         },
         false},
        {"over a canvas sorted below",
         [](EventSystemTest& t, Button&) {
             // This canvas is created after the main one, so only its sorting order can keep it
             // underneath.
             auto* below = GameObject::CreateUI("Below");
             below->AddComponent<Canvas>()->sortingOrder = -1;
             t.Rect("Cover", below, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Image>();
         },
         true},
    };
    for (const Case& c : cases) {
        for (bool mouse : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (mouse ? " (mouse)" : " (touch)"));
            // Each pass starts from an empty scene, or covers and canvases added by an earlier
            // case would block later taps. Clearing takes the fixture's canvas too, so both of its
            // pointers are set again before Box uses them.
            scene.Clear();
            canvasObject = GameObject::CreateUI("Canvas");
            canvas = canvasObject->AddComponent<Canvas>();
            group = Box("Group", nullptr, {0, 0}, {720, 1280});
            Button* button = MakeButton("A", {100, 100}, group);
            c.setup(*this, *button);
            clicks.clear();
            if (mouse)
                script.Click({150, 150});
            else
                script.Tap({150, 150});
            PlayAll();
            EXPECT_EQ(clicks, c.clicks ? "A" : "");
        }
    }
}

TEST_F(EventSystemTest, EachTapClicksOnceAndAPressMustEndOnTheSameButton) {
    MakeButton("A", {100, 100});
    // A covers 100..300 x 100..200 and B 100..300 x 400..500, so (150, 450) below is on B and
    // (600, 900) is on neither.
    MakeButton("B", {100, 400});
    script.Tap({150, 150}).Wait(2).Tap({110, 190});
    PlayAll();
    EXPECT_EQ(clicks, "AA");

    clicks.clear();
    script.Press({150, 150}).Drag({150, 450}, 3).Release();  // onto B
    script.Press({150, 150}).Drag({600, 900}, 2).Release();  // off every button
    script.MousePress({150, 150}).MouseDrag({150, 450}).MouseRelease();
    PlayAll();
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(events.PressedButton(), nullptr);

    // Holding, dragging away and coming back still clicks, as on a phone.
    script.Press({150, 150}).Drag({600, 900}).Drag({160, 160}).Release();
    // Leaving the button does not forget the press: (160, 160) is back on A, and only the place of
    // the release decides.
    PlayAll();
    EXPECT_EQ(clicks, "A");
}

TEST_F(EventSystemTest, PressedButtonShowsItsStateAndLosesItOnCancel) {
    Button* a = MakeButton("A", {100, 100});
    auto* image = a->GetComponent<Image>();
    script.Press({150, 150});
    // No release is queued, so the finger is still down when the script runs out and the pressed
    // state can be read.
    PlayAll();
    EXPECT_EQ(events.PressedButton(), a);
    EXPECT_EQ(image->Tint(), a->pressedColor);
    // A cancel ends the press without a click, even though the finger never left the button.
    script.Cancel();
    PlayAll();
    EXPECT_EQ(events.PressedButton(), nullptr);
    EXPECT_EQ(image->Tint(), a->normalColor);
    EXPECT_EQ(clicks, "");
    a->SetInteractable(false);
    // The tint changes with the setting itself; no frame is played in between.
    EXPECT_EQ(image->Tint(), a->disabledColor);
}

TEST_F(EventSystemTest, PointerOverUiFollowsTheGraphicsThatTakePointers) {
    screen.SetSize(1440, 2560);  // the query is in pixels: the 200 x 100 box covers 200..600 x 200..400
    MakeButton("A", {100, 100});
    // Covers 800..1000 px both ways, so (900, 900) is inside it and must still count as off the
    // UI.
    auto* ghost = Box("Ghost", nullptr, {400, 400}, {100, 100});
    ghost->AddComponent<Image>()->raycastTarget = false;
    // Covers 800..1000 x 0..200 px, so (850, 50) would hit it if it were active.
    auto* hidden = Box("Hidden", nullptr, {400, 0}, {100, 100});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    struct Case {
        Vector2 at;
        bool over;
    } cases[] = {
        {{210, 210}, true},  {{590, 390}, true},  {{190, 300}, false},
        {{300, 410}, false}, {{900, 900}, false}, {{850, 50}, false},
    };
    // Both queries must agree, and they answer from the current layout before any frame has been
    // processed.
    for (const Case& c : cases) {
        EXPECT_EQ(input.IsPointerOverUI(c.at), c.over) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(events.IsPointerOverGameObject(c.at), c.over);
    }

    // By pointer id: the finger currently down, and the mouse.
    script.Press({300, 300}, 7);
    // The mouse rests on the ghost box, which takes no pointers, while finger 7 is on the button.
    // Id 3 was never pressed, so it must read as over nothing.
    input.MouseMove({900, 900});
    PlayAll();
    EXPECT_TRUE(events.IsPointerOverGameObject(7));
    EXPECT_FALSE(events.IsPointerOverGameObject(EventSystem::MousePointerId));
    EXPECT_FALSE(events.IsPointerOverGameObject(3));
}
