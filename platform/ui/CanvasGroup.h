#pragma once
#include "platform/scene/Component.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// Fades and gates a whole UI subtree: the alpha multiplies into every graphic below it, and
// a group that is not interactable (or does not block raycasts) lets pointers through.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;

    // What the enabled groups on `object` and its ancestors add up to, up to and including the
    // first group that ignores its parents.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace Engine::UI
