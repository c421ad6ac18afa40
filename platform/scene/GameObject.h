/*
 * Declares the scene node and the component searches that run over the tree. An object owns its
 * components and children through unique_ptr, while parent, scene and transform are plain pointers
 * back into structures owned elsewhere or by the object itself. The searches match by
 * dynamic_cast, and a component's own search templates are defined at the end, where GameObject is
 * complete, and forward to its object.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Current.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Scene;

// A node of the scene graph: owns its components and its children.
class GameObject final : public Object {
public:
    // Creates an object in the current scene, under `parent` (null: a root).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // The same with a RectTransform, for UI.
    static GameObject* CreateUI(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    // Names need not be unique, but Find splits at '/', so a child whose name contains one cannot
    // be reached by path.
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    Transform& GetTransform() const { return *_transform; }
    // Null for an object created without a RectTransform.
    RectTransform* GetRectTransform() const { return dynamic_cast<RectTransform*>(_transform); }
    GameObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    // An index out of range throws std::out_of_range.
    GameObject* GetChild(size_t i) const { return _children.at(i).get(); }
    // Finds a descendant by a relative path of child names ("Track/Spline"); "" is this object.
    GameObject* Find(std::string_view path) const;
    // Path from the scene root, for messages.
    std::string Path() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // The object owns the new component; the returned pointer is only a view of it. A transform
    // type as T makes AttachComponent throw, and the component is freed.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // T may be a base class or an interface such as IDataCheck, not just the exact class. The
    // first match in order of attachment is returned, whether or not it is enabled.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first, parents before children.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level, so an inactive child hides its whole subtree while the
        // search goes on with its siblings. The enabled flag of a component plays no part.
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        // Unlike the search downwards, this one ignores whether the objects are active.
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Scene;
    friend class Transform;

    // Private: Create and CreateUI go through the scene, which is a friend.
    GameObject(Scene& scene, std::string name, GameObject* parent, bool rect);

    // The recursion appends to one shared vector, in the same depth-first order as
    // GetComponentInChildren, instead of joining a list per child.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }

    // Takes the parent's combined state and must run after any change to _activeSelf or _parent;
    // otherwise _activeInHierarchy goes stale.
    void UpdateActiveInHierarchy(bool parentActive);
    void MoveUnder(GameObject* newParent);

    Scene* _scene;
    std::string _name;
    // Not owning: the parent's _children holds this object, or the scene's _roots when this is
    // null.
    GameObject* _parent = nullptr;
    // Points at the first entry of _components, made in the constructor, and stays the same for
    // the object's whole life.
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    // The object's own switch, kept while an ancestor is inactive. With this true and the parent
    // inactive, _activeInHierarchy is false; when the parent is activated it turns true again
    // without another SetActive.
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
};

// Destruction takes effect at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
inline void Destroy(const Ref<GameObject>& object) { Destroy(object.Get()); }

// These three return null for a component that has not been attached to an object.
template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject ? _gameObject->GetComponentInParent<T>() : nullptr;
}

}  // namespace Engine
