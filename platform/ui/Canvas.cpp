/*
 * Resolves anchored rects into local positions and maps canvas units to screen pixels. Sizes are
 * computed on demand by walking up to the root canvas, whose size comes from the screen; positions
 * are written by Place, which remembers what it wrote so that it can tell a move from outside.
 * UpdateLayout runs the layout groups first and places the tree after them, while RectOf places
 * just one chain of parents before measuring. Enabled canvases sit in a shared list that drawing
 * order is sorted from.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EnumJson.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Screen.h"

namespace Engine::UI {

namespace {

// Holds raw pointers, so a canvas has to leave the list in OnDisable or, at the latest, in its
// destructor.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

unsigned long NextOrder() {
    static unsigned long counter = 0;
    return ++counter;
}

Vector2 PivotOf(const GameObject& object) {
    if (auto* rt = object.GetRectTransform()) return rt->pivot;
    return {0.5f, 0.5f};
}

// The size of the rect that `object`'s children are anchored in; zero for a plain transform.
Vector2 InnerSize(const GameObject& object) {
    // A root canvas answers from the screen instead of its sizeDelta, so children resolve
    // correctly even before PlaceRoot has run. SizeOf calls back into this function, and the
    // recursion climbs one parent at a time.
    if (auto* c = object.GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->Size();
    if (auto* rt = object.GetRectTransform()) return Canvas::SizeOf(*rt);
    return {0.0f, 0.0f};
}

// Where the pivot of `rect` belongs in its parent's space when its anchoredPosition is zero.
Vector2 AnchorReference(const RectTransform& rect) {
    const GameObject* parent = rect.GetGameObject().Parent();
    if (!parent) return {0.0f, 0.0f};
    const Vector2 size = InnerSize(*parent);
    // The parent's lower-left corner measured from its pivot. For a 200 x 100 parent with a
    // centered pivot this is (-100, -50); anchors both at (1, 1) then give (100, 50), the
    // upper-right corner.
    const Vector2 min = -PivotOf(*parent) * size;
    const Vector2 aMin = min + size * rect.anchorMin;
    const Vector2 aMax = min + size * rect.anchorMax;
    return aMin + (aMax - aMin) * rect.pivot;
}

}  // namespace

Canvas::Canvas() : _order(NextOrder()) {}

Canvas::~Canvas() {
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::ScaleFactor() const {
    const Screen& screen = Screen::Main();
    // Keeps zero sizes away from the divisions and logarithms below; at scale 1, canvas units
    // equal pixels.
    if (screen.Width() <= 0 || screen.Height() <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.0f;
    // Blend in log space, so that matching half way between a wide and a tall screen is fair to both.
    const float logWidth = std::log2(float(screen.Width()) / referenceResolution.x);
    const float logHeight = std::log2(float(screen.Height()) / referenceResolution.y);
    // A 1440 x 1280 screen with a 720 x 1280 reference has logarithms 1 and 0: Expand gives 1,
    // Shrink gives 2, and an even match gives about 1.41.
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    if (screenMatchMode == ScreenMatchMode::Shrink) return std::exp2(std::max(logWidth, logHeight));
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

Vector2 Canvas::Size() const {
    const Screen& screen = Screen::Main();
    return Vector2(float(screen.Width()), float(screen.Height())) / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    if (!HasOwner()) return false;
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Doesn't stop at the first hit: the last canvas found on the way up is the outermost one.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<Canvas*> out;
    ActiveRootCanvases(out);
    return out;
}

void Canvas::ActiveRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : EnabledCanvases())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    // Creation orders are unique, so a plain sort is already total (and, unlike a stable
    // sort, takes no scratch buffer).
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Both comparisons are descending, which puts the canvas on top at the front.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->_order > b->_order;
    });
}

void Canvas::OnEnable() {
    auto& list = EnabledCanvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

namespace {
constexpr EnumName<Canvas::ScreenMatchMode> MatchModeNames[] = {
    {Canvas::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
    {Canvas::ScreenMatchMode::Expand, "Expand"},
    {Canvas::ScreenMatchMode::Shrink, "Shrink"}};
}  // namespace

void from_json(const nlohmann::json& j, Canvas::ScreenMatchMode& mode) { EnumFromJson(j, mode, MatchModeNames); }
void to_json(nlohmann::json& j, Canvas::ScreenMatchMode mode) { EnumToJson(j, mode, MatchModeNames); }

void Canvas::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, referenceResolution, screenMatchMode, matchWidthOrHeight, sortingOrder);
}

Vector2 Canvas::SizeOf(const RectTransform& rect) {
    const GameObject& object = rect.GetGameObject();
    if (auto* c = object.GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->Size();
    const GameObject* parent = object.Parent();
    if (!parent) return rect.sizeDelta;
    // The anchors' share of the parent plus sizeDelta. In a parent 400 wide, anchors from 0 to 1
    // with sizeDelta -20 give 380; when the anchors coincide, sizeDelta is the whole size.
    return InnerSize(*parent) * (rect.anchorMax - rect.anchorMin) + rect.sizeDelta;
}

Rect Canvas::LocalRectOf(const RectTransform& rect) {
    const Vector2 size = SizeOf(rect);
    const Vector2 pivot = PivotOf(rect.GetGameObject());
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect Canvas::WorldRectOf(const RectTransform& rect) {
    const Rect local = LocalRectOf(rect);
    const Matrix4 m = rect.LocalToWorldMatrix();
    // Starts inverted so that the first corner sets both bounds. All four corners are taken
    // because a transform may swap which of them is lowest.
    Vector2 lo(INFINITY), hi(-INFINITY);
    for (Vector2 corner :
         {local.Min(), local.Max(), Vector2(local.xMin(), local.yMax()), Vector2(local.xMax(), local.yMin())}) {
        const Vector4 w = m * Vector4(corner, 0.0f, 1.0f);
        lo = glm::min(lo, Vector2(w.x, w.y));
        hi = glm::max(hi, Vector2(w.x, w.y));
    }
    return Rect::MinMax(lo, hi);
}

Rect Canvas::RectOf(RectTransform& rect) {
    // RootOf returns the outermost canvas, so calling this on a nested canvas throws even for
    // rects below it.
    if (RootOf(rect.GetGameObject()) != this)
        throw InvalidOperationException("The rect " + rect.GetGameObject().Path() + " is not under the canvas " +
                                        GetGameObject().Path());
    PlaceChain(rect);
    return WorldRectOf(rect);
}

void Canvas::PlaceRoot() {
    Transform& t = GetTransform();
    const Screen& screen = Screen::Main();
    const float scale = ScaleFactor();
    const Vector2 pivot = PivotOf(GetGameObject());
    // Mirrors the computed size into the rect for code that reads sizeDelta.
    if (auto* rt = GetGameObject().GetRectTransform()) rt->sizeDelta = Size();
    t.SetLocalRotation(Math::Identity());
    t.SetLocalScale({scale, scale, 1.0f});
    // Puts the pivot where the canvas's lower-left corner lands on pixel (0, 0): a centered pivot
    // on a 720 x 1280 screen goes to (360, 640).
    t.SetPosition({float(screen.Width()) * pivot.x, float(screen.Height()) * pivot.y, 0.0f});
}

void Canvas::Place(RectTransform& rect) {
    const Vector2 reference = AnchorReference(rect);
    const Vector3 local = rect.LocalPosition();
    Tracked& tracked = _tracked[&rect];
    // The map is keyed by address, so the Ref must confirm that the entry belongs to this rect and
    // not to a destroyed one whose address was reused. On a first placement anchoredPosition wins
    // over any local position.
    const bool known = tracked.rect.Get() == &rect;
    // With reference (100, 50) and anchoredPosition (10, 0), (110, 50) was written; finding (130,
    // 50) now turns anchoredPosition into (30, 0).
    if (known && (local.x != tracked.written.x || local.y != tracked.written.y)) {
        // Moved through its Transform (a world-position move or a tween): keep the move.
        rect.anchoredPosition = Vector2(local.x, local.y) - reference;
        tracked.written = {local.x, local.y};
        return;
    }
    const Vector2 want = reference + rect.anchoredPosition;
    // Only x and y are laid out; z keeps its value.
    rect.SetLocalPosition({want.x, want.y, local.z});
    tracked.rect.Reset(&rect);
    tracked.written = want;
}

void Canvas::PlaceTree(GameObject& object) {
    for (auto& child : object.Children()) {
        if (auto* rt = child->GetRectTransform()) Place(*rt);
        // Descends through children without a RectTransform too, as rects may sit below them.
        PlaceTree(*child);
    }
}

void Canvas::PlaceChain(RectTransform& rect) {
    std::vector<RectTransform*> chain;
    // Collected from the rect upward and placed in reverse, parents first. The canvas's own object
    // is left out because PlaceRoot positions it.
    for (GameObject* o = &rect.GetGameObject(); o && o != &GetGameObject(); o = o->Parent())
        if (auto* rt = o->GetRectTransform()) chain.push_back(rt);
    PlaceRoot();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) Place(**it);
}

void Canvas::PlaceSubtree(RectTransform& rect) {
    PlaceChain(rect);
    PlaceTree(rect.GetGameObject());
}

void Canvas::UpdateLayout() {
    if (!HasOwner()) return;
    // Must precede placement, which reads the sizes and positions that the rebuild may change. An
    // inactive tree skips the rebuild but is still placed.
    if (GetGameObject().ActiveInHierarchy()) LayoutRebuilder::RebuildTree(GetGameObject());
    PlaceRoot();
    PlaceTree(GetGameObject());
    // Drops entries whose rect is gone, so the map doesn't grow as UI objects come and go.
    for (auto it = _tracked.begin(); it != _tracked.end();) {
        if (it->second.rect.Get() != it->first)
            it = _tracked.erase(it);
        else
            ++it;
    }
}

}  // namespace Engine::UI
