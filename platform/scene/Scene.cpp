/*
 * Drives the life of components and objects, from creation through waking and frame calls to
 * destruction. An attached component goes through ActivateComponent, which wakes it, enters it in
 * the phase lists and enables it; RunStarts then starts it before a fixed or normal update reaches
 * it. Destroy requests collect in two lists until FlushDestroyed carries them out, while
 * DestroyImmediate does not wait. Unregistering only blanks an entry in a phase list, so a pass
 * that is running keeps its indices; Compact closes the gaps later.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace Engine {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent, bool rect) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), parent, rect));
    // The parent's child list or the root list takes ownership below; the caller only borrows this
    // pointer.
    GameObject* raw = object.get();
    (parent ? parent->_children : _roots).push_back(std::move(object));
    return raw;
}

// The first path part picks a root and the rest is searched below it. Roots may share a name, so a
// failed search under one goes on to the next.
GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::OnComponentAttached(Component* c) {
    if (_deferDepth > 0) {
        c->_pendingAwake = true;
        _deferred.emplace_back(c);
        return;
    }
    if (c->GetGameObject().ActiveInHierarchy()) ActivateComponent(c);
}

void Scene::EndDeferAwake() {
    // Deferrals nest: only the end of the outermost one goes on, and a call without a matching
    // begin does nothing.
    if (_deferDepth == 0 || --_deferDepth > 0) return;
    auto deferred = std::move(_deferred);
    _deferred.clear();
    // Every flag is cleared before the first Awake runs, since an Awake may activate another
    // component of this list, which ActivateComponent would refuse while it is still pending.
    for (auto& r : deferred)
        if (Component* c = r.Get()) c->_pendingAwake = false;
    for (auto& r : deferred) {
        Component* c = r.Get();
        if (c && c->GetGameObject().ActiveInHierarchy()) ActivateComponent(c);
    }
}

void Scene::ActivateComponent(Component* c) {
    if (c->_pendingAwake || !c->IsAlive()) return;
    if (!c->_awoken) {
        // Set before the call, so that an activation from inside Awake does not wake the component
        // twice.
        c->_awoken = true;
        Ref<Component> alive(c);
        c->Awake();
        // Awake may have destroyed the component or switched its object off.
        if (!alive || !c->GetGameObject().ActiveInHierarchy()) return;
    }
    if (c->_enabled && !c->_enabledCalled && !c->GetGameObject().IsDestroyRequested()) {
        c->_enabledCalled = true;
        // Registration comes before OnEnable: if OnEnable disables the component again, Unregister
        // must find it in the lists.
        Register(c);
        c->OnEnable();
    }
}

void Scene::DeactivateComponent(Component* c) {
    // Without an earlier enable there is nothing to undo, which keeps OnDisable paired with
    // OnEnable.
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    Unregister(c);
    c->OnDisable();
}

void Scene::Register(Component* c) {
    const uint8_t calls = c->FrameCalls();
    if (calls == Component::NoFrameCalls || c->_registered) return;
    c->_registered = true;
    static constexpr uint8_t phaseCall[Component::PhaseCount] = {Component::UpdateCall, Component::LateUpdateCall,
                                                                 Component::FixedUpdateCall};
    for (int i = 0; i < Component::PhaseCount; ++i) {
        if (!(calls & phaseCall[i])) continue;
        // Remembering the slot lets Unregister blank it without a search.
        c->_phaseIndex[i] = static_cast<uint32_t>(_phases[i].size());
        _phases[i].push_back(c);
    }
    if (!c->_started) _pendingStart.emplace_back(c);
}

void Scene::Unregister(Component* c) {
    if (!c->_registered) return;
    c->_registered = false;
    for (int i = 0; i < Component::PhaseCount; ++i) {
        auto& list = _phases[i];
        // The index means nothing for a phase the component does not use, so the slot must really
        // hold this component before it is cleared.
        if (c->_phaseIndex[i] < list.size() && list[c->_phaseIndex[i]] == c) list[c->_phaseIndex[i]] = nullptr;
    }
    _behavioursDirty = true;
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's index goes
// from 2 to 1.
void Scene::Compact() {
    if (!_behavioursDirty) return;
    for (int i = 0; i < Component::PhaseCount; ++i) {
        auto& list = _phases[i];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            c->_phaseIndex[i] = static_cast<uint32_t>(w);
            list[w++] = c;
        }
        list.resize(w);
    }
    _behavioursDirty = false;
}

void Scene::RunStarts() {
    // Starts may activate more components; those start in the same pass.
    for (int guard = 0; guard < 64 && !_pendingStart.empty(); ++guard) {
        auto pending = std::move(_pendingStart);
        _pendingStart.clear();
        for (auto& r : pending) {
            Component* c = r.Get();
            // A component disabled before its start is dropped here; Register queues it again when
            // it is enabled, because _started is still false.
            if (!c || c->_started || !c->_registered) continue;
            c->_started = true;
            c->Start();
        }
    }
}

// Components registered during a pass wait for the next one.
void Scene::RunPhase(Component::Phase phase) {
    auto& list = _phases[phase];
    auto run = [&list](auto call) {
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            // Read by index each time, since a call may register components and make the vector
            // reallocate.
            Component* c = list[i];
            if (c && c->_started) call(c);
        }
    };
    switch (phase) {
    case Component::UpdatePhase: run([](Component* c) { c->Update(); }); break;
    case Component::LateUpdatePhase: run([](Component* c) { c->LateUpdate(); }); break;
    case Component::FixedUpdatePhase: run([](Component* c) { c->FixedUpdate(); }); break;
    default: break;
    }
}

void Scene::RunFixedUpdate() {
    RunStarts();
    RunPhase(Component::FixedUpdatePhase);
}

void Scene::RunUpdate() {
    RunStarts();
    RunPhase(Component::UpdatePhase);
}

// Runs no starts of its own, so a component registered during the update gets its first LateUpdate
// only after a later RunStarts.
void Scene::RunLateUpdate() { RunPhase(Component::LateUpdatePhase); }

void Scene::RequestDestroy(GameObject* object) {
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyObjects.emplace_back(object);
}

void Scene::RequestDestroy(Component* component) { _destroyComponents.emplace_back(component); }

void Scene::FlushDestroyed() {
    // OnDisable and OnDestroy may request more destruction, hence the rounds. What is left after
    // 64 of them stays queued for the next flush.
    for (int guard = 0; guard < 64 && (!_destroyObjects.empty() || !_destroyComponents.empty()); ++guard) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& r : components)
            if (Component* c = r.Get()) DestroyComponentNow(c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& r : objects)
            if (GameObject* o = r.Get()) DestroyNow(o);
    }
    Compact();
}

void Scene::DestroyImmediate(GameObject* object) {
    if (object && object->IsAlive()) DestroyNow(object);
}

// Tells the object first and then its children, and frees nothing yet, so callbacks can still
// reach the whole tree. The mark keeps ActivateComponent from enabling anything on these objects
// meanwhile.
void Scene::NotifyDestroyTree(GameObject* object) {
    object->_destroyRequested = true;
    for (size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        DeactivateComponent(c);
        if (c->_awoken && c != object->_transform) c->OnDestroy();
    }
    for (size_t i = 0; i < object->_children.size(); ++i) NotifyDestroyTree(object->_children[i].get());
}

void Scene::DestroyNow(GameObject* object) {
    Ref<GameObject> alive(object);
    NotifyDestroyTree(object);
    if (!alive) return;
    // Looked up only after the callbacks, which may have moved the object to another parent or
    // destroyed it.
    auto& siblings = object->_parent ? object->_parent->_children : _roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [object](auto& c) { return c.get() == object; });
    if (it == siblings.end()) return;
    std::unique_ptr<GameObject> doomed = std::move(*it);
    siblings.erase(it);
    doomed.reset();
    _behavioursDirty = true;
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject& owner = c->GetGameObject();
    // An object's transform cannot be destroyed alone; it goes with the object.
    if (c == &owner.GetTransform()) return;
    DeactivateComponent(c);
    if (c->_awoken) c->OnDestroy();
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::Clear() {
    // A callback run by the teardown may call Clear again; that inner call does nothing.
    if (_clearing) return;
    _clearing = true;
    while (!_roots.empty()) DestroyNow(_roots.back().get());
    _destroyObjects.clear();
    _destroyComponents.clear();
    _pendingStart.clear();
    Compact();
    _clearing = false;
}

}  // namespace Engine
