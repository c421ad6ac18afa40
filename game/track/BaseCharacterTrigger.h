#pragma once
#include "game/track/ICharacterTrigger.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

// A marker on a trigger volume that belongs to a game object of kind T (a strip, a tooth, a gate);
// the owner sits on the marker's object or above it.
template <class T>
class BaseCharacterTrigger : public Engine::Component, public ICharacterTrigger {
public:
    // Looked up once: a marker never changes owner, and contacts come every physics step.
    T* Component() {
        if (!_cacheParentComponent) _cacheParentComponent.Reset(GetComponentInParent<T>());
        return _cacheParentComponent.Get();
    }

    // An inactive object reports no further contacts.
    void Disable() { GetGameObject().SetActive(false); }

protected:
    Engine::Ref<T> _cacheParentComponent;
};

}  // namespace Varnik
