/*
 * Keeps the tree of scene objects: an object owns its children and components, while the links to
 * its parent, scene and transform are plain pointers. The active state is cached per object and
 * pushed down the tree on a change, with the scene told to switch the components. Creation goes
 * through the current Scene, which owns the roots, and Destroy only hands it a request. Moves and
 * deaths also keep the `_watchedBelow` sums of the ancestors' transforms in step.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/scene/Scene.h"

namespace Engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Current<Scene>::Ref().CreateGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, GameObject* parent) {
    return Current<Scene>::Ref().CreateGameObject(std::move(name), parent, true);
}

GameObject::GameObject(Scene& scene, std::string name, GameObject* parent, bool rect)
    : _scene(&scene), _name(std::move(name)), _parent(parent) {
    // A child made under an inactive parent is inactive from the start; a root counts as standing
    // under an active one.
    _activeInHierarchy = parent ? parent->_activeInHierarchy : true;
    std::unique_ptr<Transform> t = rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    _transform = t.get();
    // Wired by hand, since AttachComponent refuses transforms.
    t->_gameObject = this;
    t->_transform = t.get();
    t->_parent = parent ? parent->_transform : nullptr;
    t->_awoken = true;
    _components.push_back(std::move(t));
    ++_scene->_objectCount;
}

GameObject::~GameObject() {
    // Comes first, so that the children's destructors, run from here, find a dead parent and skip
    // the walk over the ancestors.
    MarkDead();
    // The top of a dying subtree takes its watches off the ancestors that stay; below it the
    // watchers go without unwatching (their parents are already dead).
    if (_transform->_watchedBelow != 0 && _parent && _parent->IsAlive())
        for (Transform* t = _transform->_parent; t; t = t->_parent) t->_watchedBelow -= _transform->_watchedBelow;
    _children.clear();
    // The whole set is marked before the first one is freed, so a component's destructor finds its
    // siblings dead, not half gone.
    for (auto& c : _components) c->MarkDead();
    _components.clear();
    --_scene->_objectCount;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    // "../Door/Handle" goes to the parent, its child Door, then Door's child Handle. Empty parts
    // are skipped, so "" gives the object itself and a leading slash doesn't mean the root. Among
    // children of one name the first wins.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current->_parent;
            if (!current) return nullptr;
            continue;
        }
        const GameObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->_name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) throw InvalidOperationException("Can't attach an empty component");
    if (dynamic_cast<Transform*>(component.get()))
        throw InvalidOperationException("A scene object has exactly one transform");
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_transform = _transform;
    _components.push_back(std::move(component));
    // Told last: the scene gets a component that already knows its object and transform.
    _scene->OnComponentAttached(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // Stops the descent where nothing changes: below a child that is itself switched off, an
    // ancestor's change has no effect.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // A component's callback may destroy this object, so the loops ask `self` before they touch a
    // member again. They go by index and read the size afresh, because a callback may also add to
    // the lists.
    Ref<GameObject> self(this);
    if (now) {
        for (size_t i = 0; i < _components.size() && self; ++i) _scene->ActivateComponent(_components[i].get());
    } else {
        for (size_t i = 0; i < _components.size() && self; ++i) _scene->DeactivateComponent(_components[i].get());
    }
    // Hands down the member, not `now`: a callback may have switched this object again in the
    // meantime.
    for (size_t i = 0; self && i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

void GameObject::MoveUnder(GameObject* newParent) {
    if (newParent == _parent) return;
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == this) throw InvalidOperationException("Can't make an object a child of its own descendant");
    auto& from = _parent ? _parent->_children : _scene->_roots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& c) { return c.get() == this; });
    // Ownership moves to a local before the slot is erased; erasing a slot that still held the
    // object would delete it.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    // With 3 watched in the moving subtree, the old ancestors lose 3 and the new ones gain 3; an
    // ancestor common to both ends where it began.
    const uint32_t watched = _transform->_watchedBelow;
    for (Transform* t = _transform->_parent; t; t = t->_parent) t->_watchedBelow -= watched;
    _parent = newParent;
    _transform->_parent = newParent ? newParent->_transform : nullptr;
    for (Transform* t = _transform->_parent; t; t = t->_parent) t->_watchedBelow += watched;
    (newParent ? newParent->_children : _scene->_roots).push_back(std::move(self));
    UpdateActiveInHierarchy(newParent ? newParent->_activeInHierarchy : true);
}

void Destroy(GameObject* object) {
    if (object && object->IsAlive()) object->GetScene().RequestDestroy(object);
}

void Destroy(Component* component) {
    if (component && component->IsAlive() && component->HasOwner())
        component->GetGameObject().GetScene().RequestDestroy(component);
}

}  // namespace Engine
