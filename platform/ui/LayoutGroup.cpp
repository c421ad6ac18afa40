/*
 * Measures a row or column of children and places them, one axis at a time. SizesAlong adds up the
 * children's needs along the group's direction and takes the largest across it;
 * SetChildrenAlongAxis turns the group's actual size into a slot for each child. ChildSizes feeds
 * both, so measuring and placing follow the same rules.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/Fields.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"

namespace Engine::UI {

void from_json(const nlohmann::json& j, RectOffset& o) {
    if (j.is_array()) {
        if (j.size() != 4) throw nlohmann::json::type_error::create(302, "expected [left, right, top, bottom]", &j);
        o = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
        return;
    }
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected {\"left\", \"right\", \"top\", \"bottom\"}", &j);
    o = RectOffset{j.value("left", 0.0f), j.value("right", 0.0f), j.value("top", 0.0f), j.value("bottom", 0.0f)};
}

void to_json(nlohmann::json& j, const RectOffset& o) {
    j = {{"left", o.left}, {"right", o.right}, {"top", o.top}, {"bottom", o.bottom}};
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, padding, spacing, childAlignment, childControlWidth, childControlHeight, childForceExpandWidth,
                  childForceExpandHeight);
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& child : GetGameObject().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        auto* rt = child->GetRectTransform();
        if (!rt) continue;
        auto* element = child->GetComponent<LayoutElement>();
        // A disabled LayoutElement does not take its child out of the layout.
        if (element && element->Enabled() && element->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes s;
    if (!control) {
        s.min = s.preferred = Canvas::SizeOf(child)[axis];
    } else {
        s = LayoutRebuilder::SizesOf(child, axis);
    }
    // Expanding sets a floor of 1, so a child that already flexes by 2 keeps its double share.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::SizesAlong(int axis) const {
    const float combinedPadding = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    // True when the axis crosses the group's direction: x in a column, y in a row.
    const bool alongOtherAxis = _vertical != (axis == 1);
    LayoutSizes total{combinedPadding, combinedPadding, 0.0f};
    const auto children = LayoutChildren();
    for (auto* child : children) {
        LayoutSizes s = ChildSizes(*child, axis);
        s.preferred = std::max(s.preferred, s.min);
        if (alongOtherAxis) {
            total.min = std::max(total.min, s.min + combinedPadding);
            total.preferred = std::max(total.preferred, s.preferred + combinedPadding);
            total.flexible = std::max(total.flexible, s.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added one gap per child, but n children have n - 1 gaps: three of 100 with spacing
    // 10 need 320, not 330, before padding.
    if (!alongOtherAxis && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float combinedPadding = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const float available = Canvas::SizeOf(*GetGameObject().GetRectTransform())[axis];
    // Negative when the content is too long. With 200 available, 100 required and 10 of padding on
    // each side, surplus is 80, and an alignment of 0.5 starts at 10 + 40 = 50.
    const float surplus = available - (requiredSpaceWithoutPadding + combinedPadding);
    const float alignment = AlignmentFromTopLeft(childAlignment)[axis];
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

namespace {

// Anchors the child to the parent's left (x) or top (y) edge, `inset` in from it, `size` long.
void SetChildAlongAxis(RectTransform& child, int axis, float inset, float size) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0.0f;
        child.sizeDelta.x = size;
        // The position is that of the pivot, not the edge: inset 10, size 100 and pivot 0.5 give
        // 60.
        child.anchoredPosition.x = inset + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1.0f;
        child.sizeDelta.y = size;
        // y grows upward, so going down from the top edge is negative: inset 10, size 40 and pivot
        // 0.5 give -30.
        child.anchoredPosition.y = -inset - size * (1.0f - child.pivot.y);
    }
}

}  // namespace

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* self = GetGameObject().GetRectTransform();
    if (!self) return;
    const float size = Canvas::SizeOf(*self)[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignmentOnAxis = AlignmentFromTopLeft(childAlignment)[axis];
    const bool alongOtherAxis = _vertical != (axis == 1);
    const auto children = LayoutChildren();

    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
        for (auto* child : children) {
            const LayoutSizes s = ChildSizes(*child, axis);
            // A flexible child fills the inner size, others stop at preferred: with inner size
            // 180, min 50 and preferred 100, a rigid child gets 100 and a flexible one 180.
            const float required = std::clamp(innerSize, s.min, s.flexible > 0 ? size : std::max(s.preferred, s.min));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float own = Canvas::SizeOf(*child)[axis];
                SetChildAlongAxis(*child, axis, start + (required - own) * alignmentOnAxis, own);
            }
        }
        return;
    }

    const LayoutSizes total = SizesAlong(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // When nothing flexes, the whole run shifts by the alignment instead. StartOffset adds the
        // padding itself, hence it is taken out of the total here.
        if (total.flexible == 0)
            pos = StartOffset(
                axis, total.preferred - (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom));
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    float minMaxLerp = 0.0f;
    // 0 squeezes children to min, 1 gives them preferred: size 150 between min 100 and preferred
    // 200 gives 0.5. Equal totals skip this, as they would divide by zero.
    if (total.min != total.preferred) minMaxLerp = Math::Clamp01((size - total.min) / (total.preferred - total.min));

    for (auto* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        // Surplus goes out by weight: 100 spare over flexible values 1 and 3 makes the multiplier
        // 25, so the children gain 25 and 75.
        float childSize = Math::Lerp(s.min, std::max(s.preferred, s.min), minMaxLerp) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float own = Canvas::SizeOf(*child)[axis];
            SetChildAlongAxis(*child, axis, pos + (childSize - own) * alignmentOnAxis, own);
        }
        // Steps by the slot, not by the child's own size, so uncontrolled children still spread
        // out when they expand.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!HasOwner() || !GetGameObject().GetRectTransform()) return;
    // x goes first, so the children's widths are written before the y pass reads any size.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

}  // namespace Engine::UI
