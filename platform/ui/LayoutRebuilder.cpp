/*
 * Runs layout over an object tree in two passes: sizes are fitted from the leaves up, then groups
 * place their children from the root down. Both passes rest on SizesOf, which calls a group's
 * SizesAlong, which in turn asks SizesOf for the children it controls, so needs are gathered
 * recursively. The order matters because groups divide rects that the fitters have already
 * resized.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"

namespace Engine::UI {

namespace {

template <class T>
T* EnabledComponent(const GameObject& object) {
    for (auto* c : object.GetComponents<T>())
        if (c->Enabled()) return c;
    return nullptr;
}

// Fitters first, children before parents: a parent's needs are made of its children's sizes.
void FitSizes(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (auto& child : object.Children()) FitSizes(*child);
    auto* fitter = EnabledComponent<ContentSizeFitter>(object);
    auto* rt = object.GetRectTransform();
    if (!fitter || !rt) return;
    using Fit = ContentSizeFitter::FitMode;
    const Fit fits[2] = {fitter->horizontalFit, fitter->verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (fits[axis] == Fit::Unconstrained) continue;
        const LayoutSizes s = LayoutRebuilder::SizesOf(*rt, axis);
        LayoutRebuilder::SetSizeWithCurrentAnchors(*rt, axis, fits[axis] == Fit::MinSize ? s.min : s.preferred);
    }
}

// Then groups, parents before children: a child's layout works in the size its parent gave it.
void ArrangeChildren(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* group = EnabledComponent<HorizontalOrVerticalLayoutGroup>(object)) group->SetLayout();
    for (auto& child : object.Children()) ArrangeChildren(*child);
}

}  // namespace

void LayoutRebuilder::RebuildTree(GameObject& root) {
    FitSizes(root);
    ArrangeChildren(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    GameObject& object = rect.GetGameObject();
    // Only this subtree is laid out; a group above that depends on its size is not run again here.
    RebuildTree(object);
    // Place the result now too, so positions read back this frame are the new ones.
    if (Canvas* canvas = Canvas::RootOf(object)) canvas->PlaceSubtree(rect);
}

LayoutSizes LayoutRebuilder::SizesOf(const RectTransform& element, int axis) {
    const GameObject& object = element.GetGameObject();
    LayoutSizes s;
    if (auto* text = EnabledComponent<Text>(object)) s.preferred = std::max(s.preferred, text->PreferredSize()[axis]);
    if (auto* group = EnabledComponent<HorizontalOrVerticalLayoutGroup>(object)) {
        const LayoutSizes g = group->SizesAlong(axis);
        s.min = std::max(s.min, g.min);
        s.preferred = std::max(s.preferred, g.preferred);
        s.flexible = std::max(s.flexible, g.flexible);
    }
    // Text and group combine by the larger value, but a LayoutElement replaces the result, even
    // with a smaller one: a text asking for 120 under a preferredWidth of 80 yields 80.
    if (auto* e = EnabledComponent<LayoutElement>(object)) {
        const float min = axis == 0 ? e->minWidth : e->minHeight;
        const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (min >= 0) s.min = min;
        if (preferred >= 0) s.preferred = preferred;
        if (flexible >= 0) s.flexible = flexible;
    }
    // An override can leave min above preferred; min wins, so 100 and 80 become 100 and 100.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void LayoutRebuilder::SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size) {
    const Vector2 current = Canvas::SizeOf(rect);
    // sizeDelta is relative to the anchors, so the difference is added: a rect stretched over 200
    // with sizeDelta -20 measures 180, and asking for 150 makes it -50.
    rect.sizeDelta[axis] += size - current[axis];
}

}  // namespace Engine::UI
