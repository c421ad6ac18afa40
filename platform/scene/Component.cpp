/*
 * Combines a component's own enabled switch with the active state of its object.
 */
#include "platform/scene/Component.h"

#include "platform/core/TypeName.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Engine {

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; GameObject::UpdateActiveInHierarchy passes the
    // component to the scene once the object becomes active.
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _pendingAwake) return;
    Scene& scene = _gameObject->GetScene();
    if (enabled)
        scene.ActivateComponent(this);
    else
        scene.DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy() && IsAlive();
}

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

}  // namespace Engine
