#pragma once
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/TextAnchor.h"

namespace Engine {
class RectTransform;
}

namespace Engine::UI {

// Space kept free inside a layout group's rect, in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};
// Data files write {"left": 10, "top": 4} (missing sides are 0) or [left, right, top, bottom].
void from_json(const nlohmann::json& j, RectOffset& o);
void to_json(nlohmann::json& j, const RectOffset& o);

// What a layout reads from one element along one axis.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// Lines its active children up in a row or a column, from the left or from the top. The group
// sets the children's anchors to its top-left corner and drives their positions (and, with the
// control flags, their sizes). Layouts are applied by the canvas every frame and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate.
class HorizontalOrVerticalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Children get their preferred sizes (plus a share of the surplus when they flex).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Every child counts as flexible: surplus space is shared out among them.
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void Fields(FieldVisitor& v) override;

    bool IsVertical() const { return _vertical; }

    // Positions (and sizes) the children.
    void SetLayout();
    // The group's own needs along an axis (0 = x, 1 = y): the children's plus padding and spacing.
    LayoutSizes SizesAlong(int axis) const;
    // The children that take part: active, with a rect, not ignoring layout; in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void SetChildrenAlongAxis(int axis);
    LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;

    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace Engine::UI
