#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Serializable.h"
#include "platform/scene/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;

// A class attached to a scene object. The scene calls its lifecycle methods:
// Awake (on creation, when active), OnEnable, Start (before its first frame), Update, LateUpdate,
// FixedUpdate, OnDisable, OnDestroy and the trigger callbacks.
class Component : public Object, public Serializable {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    // Kept on the component: the frame's hottest look-up should not go through the object.
    Transform& GetTransform() const { return *_transform; }
    bool HasOwner() const { return _gameObject != nullptr; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    // Start, Update, LateUpdate and FixedUpdate reach only the components that ask for them in
    // FrameCalls.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // The frame calls a component takes, as a set of bits; most components are data and take
    // none. Read when the component is enabled.
    enum FrameCall : uint8_t {
        NoFrameCalls = 0,
        StartCall = 1,
        UpdateCall = 2,
        LateUpdateCall = 4,
        FixedUpdateCall = 8
    };
    virtual uint8_t FrameCalls() const { return NoFrameCalls; }

    // The class name that data files and messages use.
    virtual std::string TypeName() const;

private:
    friend class GameObject;
    friend class Scene;

    // Frame phases the scene runs, in the order of its per-phase lists.
    enum Phase : uint8_t { UpdatePhase, LateUpdatePhase, FixedUpdatePhase, PhaseCount };

    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;            // OnEnable ran without a matching OnDisable
    bool _registered = false;               // in the scene's frame-call list
    bool _pendingAwake = false;             // created while the scene defers Awake
    uint32_t _phaseIndex[PhaseCount] = {};  // slot in each of the scene's phase lists
};

}  // namespace Engine
