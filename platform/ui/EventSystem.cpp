/*
 * Turns pointer state into button presses and clicks, by hit-testing graphics canvas by canvas and
 * then climbing from the top hit to a button. Process picks the pointer and hands it to Press,
 * Release or CancelPress, which share the pressed button and its pointer id. The same hit test
 * answers the input state's pointer-over-UI query, so the two agree on what is covered.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/InputState.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

namespace {

// Depth first, parents before children: the order graphics are drawn in, so later means on top.
void CollectHits(GameObject& object, Vector2 position, std::vector<Graphic*>& hits) {
    // An inactive object ends the descent, so its children are not visited either.
    if (!object.ActiveInHierarchy()) return;
    for (auto* g : object.GetComponents<Graphic>())
        if (g->Enabled() && g->raycastTarget && CanvasGroup::BlocksRaycastsAt(object) && g->Raycast(position))
            hits.push_back(g);
    for (auto& child : object.Children()) CollectHits(*child, position, hits);
}

}  // namespace

EventSystem::EventSystem(InputState& input) : _input(input) {
    // The query captures this, so the destructor has to unhook it before the object goes away.
    _input.SetPointerOverUIQuery([this](Vector2 position) { return IsPointerOverGameObject(position); });
}

EventSystem::~EventSystem() { _input.SetPointerOverUIQuery(nullptr); }

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 position) {
    std::vector<Graphic*> all;
    for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
        canvas->UpdateLayout();
        std::vector<Graphic*> hits;
        CollectHits(canvas->GetGameObject(), position, hits);
        // Hits come in draw order; appending them reversed puts the top-most first.
        all.insert(all.end(), hits.rbegin(), hits.rend());
    }
    return all;
}

Graphic* EventSystem::Raycast(Vector2 position) {
    auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(Vector2 position) { return _pressTaken || Raycast(position) != nullptr; }

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId == MousePointerId) return IsPointerOverGameObject(_input.MousePosition());
    for (int i = 0; i < _input.TouchCount(); ++i)
        if (_input.GetTouch(i).fingerId == pointerId) return IsPointerOverGameObject(_input.GetTouch(i).position);
    return false;
}

Button* EventSystem::ButtonAt(Graphic* hit) {
    if (!hit) return nullptr;
    for (GameObject* o = &hit->GetGameObject(); o; o = o->Parent())
        for (auto* b : o->GetComponents<Button>())
            if (b->IsActiveAndEnabled()) return b;
    return nullptr;
}

void EventSystem::Process() {
    _pressTaken = false;
    if (_input.TouchCount() > 0) {
        const Touch& touch = _input.GetTouch(0);
        // The first touch can change hands when its finger lifts between frames.
        if (_pressed && _pressedPointer != touch.fingerId) CancelPress();
        switch (touch.phase) {
        case TouchPhase::Began: Press(touch.position, touch.fingerId); break;
        case TouchPhase::Ended: Release(touch.position, touch.fingerId); break;
        case TouchPhase::Canceled: CancelPress(); break;
        default: break;
        }
        return;
    }
    const Vector2 mouse = _input.MousePosition();
    // A press begun by a finger that is no longer reported cannot be released here, so it is
    // dropped.
    if (_pressed && _pressedPointer != MousePointerId) CancelPress();
    // Down before up: a click that starts and ends within one frame still gets both calls.
    if (_input.GetMouseButtonDown(0)) Press(mouse, MousePointerId);
    if (_input.GetMouseButtonUp(0)) Release(mouse, MousePointerId);
}

void EventSystem::Press(Vector2 position, int pointerId) {
    CancelPress();
    Button* button = ButtonAt(Raycast(position));
    if (!button) return;
    _pressed.Reset(button);
    _pressedPointer = pointerId;
    // Outlives _pressed: a release in the same frame clears that, yet the pointer still counts as
    // over the UI until the next Process.
    _pressTaken = true;
    button->SetPressed(true);
}

void EventSystem::Release(Vector2 position, int pointerId) {
    Button* pressed = _pressed.Get();
    if (!pressed || pointerId != _pressedPointer) return;
    Button* under = ButtonAt(Raycast(position));
    // Clears the pressed state first, so Click runs with no button held; the local pointer keeps
    // the target for the comparison.
    CancelPress();
    if (under == pressed && pressed->Click()) _clicked.OnNext(Rx::Unit{});
}

void EventSystem::CancelPress() {
    if (Button* b = _pressed.Get()) b->SetPressed(false);
    _pressed.Reset();
}

}  // namespace Engine::UI
