#pragma once
#include <nlohmann/json_fwd.hpp>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Rect.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Engine::UI {

// The root of a screen-space UI tree. Its units scale from the reference resolution to the
// screen, so a layout made for 720 x 1280 fits any portrait phone.
//
// Placement: anchors, pivot, anchoredPosition and sizeDelta decide where a rect sits; the canvas
// writes the result into each RectTransform's local position (relative to the parent's pivot)
// and its own transform maps canvas units to screen pixels. So a UI object's world position is
// its pivot in screen pixels (origin bottom-left, y up), and moving a UI object through its
// Transform works too: a local position changed from outside is taken back into
// anchoredPosition at the next placement. Rotations of UI rects are not supported.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    // MatchWidthOrHeight follows matchWidthOrHeight; Expand scales so that the whole reference
    // rect fits on the screen (a landscape window gets a wider canvas, never a shorter one);
    // Shrink so that the screen fits inside it.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Vector2 referenceResolution{720.0f, 1280.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 scales with the screen's width, 1 with its height, in between a blend of the two.
    float matchWidthOrHeight = 0.0f;
    // Higher draws on top and takes pointers first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas rect in canvas units (the screen divided by the scale factor).
    Vector2 Size() const;
    // False for a canvas nested inside another: it is then just a part of that tree.
    bool IsRootCanvas() const;

    // The rect of `rect` in screen pixels; places its chain of parents first. Throws when the
    // rect is not under this canvas.
    Rect RectOf(RectTransform& rect);
    // Runs the layout groups and size fitters of the tree, then places every rect.
    void UpdateLayout();
    // Places `rect` and its parents up to the canvas.
    void PlaceChain(RectTransform& rect);
    // Places `rect`, its parents and everything below it.
    void PlaceSubtree(RectTransform& rect);

    void OnEnable() override;
    void OnDisable() override;
    // Layout runs on demand, not every frame: before pointer hit tests, before drawing, and for
    // RectOf. Laying out the whole tree each frame cost most of a headless frame.
    void Fields(FieldVisitor& v) override;

    // The top-most canvas above `object` (or on it), or null.
    static Canvas* RootOf(const GameObject& object);
    // Enabled root canvases in active objects, the one on top first.
    static std::vector<Canvas*> ActiveRootCanvases();
    // The same into `out` (cleared first): no allocation for a caller that draws every frame.
    static void ActiveRootCanvases(std::vector<Canvas*>& out);

    // A rect's size in its own units, resolved through its parents' sizes.
    static Vector2 SizeOf(const RectTransform& rect);
    // The rect in its own units, relative to its pivot.
    static Rect LocalRectOf(const RectTransform& rect);
    // The rect through the transforms as they are (screen pixels once placed), without placing.
    static Rect WorldRectOf(const RectTransform& rect);

private:
    void PlaceRoot();
    void Place(RectTransform& rect);
    void PlaceTree(GameObject& object);

    struct Tracked {
        Ref<RectTransform> rect;
        Vector2 written{0.0f};  // the local position last written, to notice moves from outside
    };
    std::unordered_map<const RectTransform*, Tracked> _tracked;
    unsigned long _order;  // creation order: among equal sorting orders, the later canvas is on top
};

// Written by name in data files: "MatchWidthOrHeight", "Expand", "Shrink".
void from_json(const nlohmann::json& j, Canvas::ScreenMatchMode& mode);
void to_json(nlohmann::json& j, Canvas::ScreenMatchMode mode);

}  // namespace Engine::UI
