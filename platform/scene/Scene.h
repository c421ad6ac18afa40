#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Current.h"
#include "platform/scene/GameObject.h"

namespace Engine {

// Owns the root objects and runs the components' frame calls.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr, bool rect = false);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    // A root object by name, or a path below it ("Canvas/Upgrade").
    GameObject* Find(std::string_view path) const;

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys what was marked during the frame.
    void FlushDestroyed();
    // Destroys every object at once (teardown).
    void Clear();

    void RequestDestroy(GameObject* object);
    void RequestDestroy(Component* component);
    void DestroyImmediate(GameObject* object);

    // While deferred, new components wait for EndDeferAwake before Awake/OnEnable, so that a
    // freshly built tree can have its fields and references set first.
    void BeginDeferAwake() { ++_deferDepth; }
    void EndDeferAwake();
    bool IsDeferringAwake() const { return _deferDepth > 0; }

    size_t ObjectCount() const { return _objectCount; }

private:
    friend class GameObject;
    friend class Component;

    void OnComponentAttached(Component* c);
    void ActivateComponent(Component* c);    // Awake if needed, OnEnable, registration
    void DeactivateComponent(Component* c);  // OnDisable, unregistration
    void Register(Component* c);
    void Unregister(Component* c);
    void RunPhase(Component::Phase phase);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void NotifyDestroyTree(GameObject* object);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> _roots;
    // Per frame phase: the enabled, active components that use it, in registration order; a
    // component leaves a list when it turns out not to override that phase. Null = removed.
    std::vector<Component*> _phases[Component::PhaseCount];
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Ref<Component>> _deferred;
    int _deferDepth = 0;
    bool _behavioursDirty = false;
    size_t _objectCount = 0;
    bool _clearing = false;
};

}  // namespace Engine
