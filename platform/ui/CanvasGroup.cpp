/*
 * Combines the canvas groups on an object and its ancestors through one shared upward walk. Alpha
 * is a product, while each flag holds unless a visited group clears it. With no groups the results
 * are 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"

namespace Engine::UI {

namespace {

// Calls `f` for every enabled group that applies to `object`, nearest first; `f` returns false to stop.
template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (auto* group : o->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // The visitor runs first, so a group that ignores its parents still counts itself.
            if (!f(*group) || group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&a](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    // The assignment is also the return value: the first false ends the walk.
    ForEachGroup(object, [&ok](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&ok](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, alpha, interactable, blocksRaycasts, ignoreParentGroups); }

}  // namespace Engine::UI
