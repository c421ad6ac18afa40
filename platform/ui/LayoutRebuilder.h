#pragma once
#include "platform/ui/LayoutGroup.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Engine::UI {

// Applies layout groups and size fitters.
class LayoutRebuilder {
public:
    // Lays out `rect` and everything below it now, e.g. right after a text changed, so that
    // sizes and positions can be read in the same frame.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The same for an object's subtree; the canvas runs it every frame.
    static void RebuildTree(GameObject& root);

    // What a layout reads from an element along an axis (0 = x, 1 = y): from its text, its layout
    // group and a LayoutElement. Sprites carry no size here, so an image asks for nothing of its
    // own: give it a LayoutElement where a layout sizes it.
    static LayoutSizes SizesOf(const RectTransform& element, int axis);
    // Sets the rect's size along an axis, keeping anchors and pivot.
    static void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size);
};

}  // namespace Engine::UI
