/*
 * A test fixture that sets up a scene, a screen and one canvas, so that layout can be checked by
 * numbers. Tests add objects with Rect or Box, read the result back through the canvas with
 * ScreenRect, and compare it using ExpectRect.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace UITest {

using namespace Engine;
using namespace Engine::UI;

// A scene with one canvas on a screen of the test's choosing.
class UIWorld : public ::testing::Test {
public:
    GameObject* Rect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 anchoredPosition, Vector2 sizeDelta) {
        // A null parent puts the object directly under the canvas.
        auto* go = GameObject::CreateUI(name, parent ? parent : canvasObject);
        auto* rt = go->GetRectTransform();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = anchoredPosition;
        rt->sizeDelta = sizeDelta;
        return go;
    }
    // Bottom-left anchored and pivoted, so that the numbers read as canvas units from the corner.
    GameObject* Box(const char* name, GameObject* parent, Vector2 position, Vector2 size) {
        return Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, position, size);
    }
    // Inside this class plain Rect names the method above, so the type needs its UI:: prefix.
    UI::Rect ScreenRect(GameObject* go) { return canvas->RectOf(*go->GetRectTransform()); }

    Scene scene;
    // Members initialise in declaration order, so both scopes are open before canvasObject is
    // created; keep them above it.
    Current<Scene>::Scope sceneScope{&scene};
    Screen screen{720, 1280};
    Current<Screen>::Scope screenScope{&screen};
    GameObject* canvasObject = GameObject::CreateUI("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
};

inline void ExpectRect(const UI::Rect& actual, const UI::Rect& expected) {
    // EXPECT carries on after a failure, so one call can report several differing sides.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace UITest
