/*
 * Turns a Prefab into live scene objects in two passes, with the scene's Awake calls held back
 * meanwhile. The first pass walks the prefab tree, follows links to other files, creates objects
 * and components, and reads their fields from layers of JSON. The second resolves object
 * references, which must wait until the whole tree exists. An override that found no target then
 * fails the build, and a failed build removes its partial tree before the error goes on.
 * CheckPrefab runs the same build in a scene of its own and then asks the components for missing
 * pieces.
 */
#include "platform/scene/Instantiate.h"

#include "platform/scene/DataCheck.h"

#include <functional>
#include <map>

#include "platform/scene/Scene.h"

namespace Engine {

namespace {

// An override on its way down the tree: `depth` names of its path are matched so far.
struct OverrideUse {
    const Prefab::Override* entry;
    size_t depth;
    const Prefab* owner;  // the node of the file that wrote it (for its prefab links)
};

// How far an override got, so that CheckOverridesUsed can tell a wrong path from a wrong component
// type.
struct OverrideState {
    std::string linkedFile;
    bool reached = false;  // its object was found
    bool used = false;     // and had a component of its type
};

// The state of one build. It keeps pointers into the prefabs' data, so the prefabs must outlive
// it.
class TreeBuilder {
public:
    explicit TreeBuilder(Scene& scene) : _scene(scene) {}

    GameObject* Root() const { return _root; }

    GameObject* Node(const Prefab& p, GameObject* parent, const std::vector<OverrideUse>& inherited) {
        // A link node creates no object of its own: the root of the linked file becomes the
        // object, and this node then renames it, poses it and adds its own components and
        // children.
        if (const PrefabPtr& link = p.Link()) {
            // The linked file's values first, then this file's overrides, then those of the
            // files further out: the outermost file has the last word.
            std::vector<OverrideUse> list;
            for (auto& o : p.Overrides()) {
                list.push_back({&o, 0, &p});
                // The same entry comes by again when its file is nested in several places. The
                // first state stays, so one use in one of those places is enough.
                _overrides.try_emplace(&o, OverrideState{link->File()});
            }
            list.insert(list.end(), inherited.begin(), inherited.end());
            GameObject* object = Node(*link, parent, list);
            object->SetName(p.Name());
            ApplyPose(*object, p);
            // Passes `inherited`, not `list`: this node's own overrides address the linked file,
            // not the components and children added beside the link.
            Fill(*object, p, inherited);
            return object;
        }
        GameObject* object = _scene.CreateGameObject(p.Name(), parent, p.IsUI());
        // A parent is created before its children, so the first object made is the root.
        if (!_root) _root = object;
        // A fully matched path means that this object is the one addressed; an empty path
        // addresses the root of the linked file, at depth 0.
        for (auto& u : inherited)
            if (u.depth == u.entry->path.size()) _overrides[u.entry].reached = true;
        ApplyPose(*object, p);
        if (RectTransform* rect = object->GetRectTransform())
            Apply(*rect, "RectTransform", p.RectFields().is_object() ? &p.RectFields() : nullptr, p.Site() / "rect", p,
                  inherited);
        Fill(*object, p, inherited);
        return object;
    }

    void ResolveReferences() {
        for (auto& t : _targets) {
            // The Ref is empty when the component has died since the first pass; there is then
            // nothing to resolve.
            Component* c = t.component.Get();
            if (c) JsonReferenceResolver(c->GetGameObject(), t.layers).ResolveIn(*c);
        }
    }

    void CheckOverridesUsed() const {
        for (auto& [entry, state] : _overrides) {
            if (state.used) continue;
            std::string path;
            for (auto& part : entry->path) path += (path.empty() ? "" : "/") + part;
            if (!state.reached)
                entry->site.Fail("expected an object \"" + path + "\" in " + state.linkedFile + ", found none");
            entry->site.Fail("expected a " + entry->type + " component on " +
                             (path.empty() ? "the root" : "\"" + path + "\"") + " of " + state.linkedFile +
                             ", found none");
        }
    }

private:
    struct Target {
        Ref<Component> component;
        std::vector<JsonFieldLayer> layers;
    };

    static void ApplyPose(GameObject& object, const Prefab& p) {
        // Only what the node gives is set, so a link node that says nothing of the scale keeps the
        // scale of the linked file.
        if (p.Active()) object.SetActive(*p.Active());
        Transform& t = object.GetTransform();
        if (p.Position()) t.SetLocalPosition(*p.Position());
        if (p.Rotation()) t.SetLocalRotation(*p.Rotation());
        if (p.Scale()) t.SetLocalScale(*p.Scale());
    }

    // The resolver refers to `owner` without keeping it alive: the prefab must outlive the copies,
    // also those that deferred links hold.
    static PrefabLinkResolver LinksOf(const Prefab& owner) {
        return [&owner](const std::string& path, const DataSite& at) { return owner.LinkedPrefab(path, at); };
    }

    void Fill(GameObject& object, const Prefab& p, const std::vector<OverrideUse>& inherited) {
        for (auto& data : p.Components()) {
            std::unique_ptr<Component> made = data.factory();
            if (!made) (data.site / "type").Fail("expected a component, the factory of " + data.type + " made none");
            Component* c = object.AttachComponent(std::move(made));
            if (!data.enabled) c->SetEnabled(false);
            Apply(*c, data.type, &data.fields, data.site, p, inherited);
        }
        for (auto& child : p.Children()) {
            std::vector<OverrideUse> below;
            // An override for "Body/Head" arrives at depth 0, goes down to the child Body with
            // depth 1 and to its child Head with depth 2. That equals the length of its path, so
            // it applies there. Children that share a name each receive it.
            for (auto& u : inherited)
                if (u.depth < u.entry->path.size() && u.entry->path[u.depth] == child->Name())
                    below.push_back({u.entry, u.depth + 1, u.owner});
            Node(*child, &object, below);
        }
    }

    void Apply(Component& c, const std::string& type, const nlohmann::json* own, const DataSite& ownSite,
               const Prefab& owner, const std::vector<OverrideUse>& inherited) {
        std::vector<JsonFieldLayer> layers;
        if (own) layers.push_back({own, ownSite, LinksOf(owner)});
        for (auto& u : inherited) {
            // Matched by the type's name alone: two components of one type on the object both take
            // the override.
            if (u.depth != u.entry->path.size() || u.entry->type != type) continue;
            layers.push_back({&u.entry->fields, u.entry->site, LinksOf(*u.owner)});
            _overrides[u.entry].used = true;
        }
        if (layers.empty()) return;
        // Reads before the layers are moved away; the kept copy serves ResolveReferences, which
        // has to look in the same layers.
        JsonFieldReader(layers).ReadInto(c);
        _targets.push_back({Ref<Component>(&c), std::move(layers)});
    }

    Scene& _scene;
    GameObject* _root = nullptr;
    std::vector<Target> _targets;
    std::map<const Prefab::Override*, OverrideState> _overrides;
};

// `wake` false: the tree stays deferred (a check that is thrown away with its scene).
GameObject* Build(Scene& scene, const Prefab& prefab, GameObject* parent, const std::function<void(GameObject&)>& place,
                  bool wake) {
    scene.BeginDeferAwake();
    TreeBuilder builder(scene);
    try {
        builder.Node(prefab, parent, {});
        // Runs after the prefab's own pose has been set, so the caller's pose replaces it.
        if (place) place(*builder.Root());
        builder.ResolveReferences();
        builder.CheckOverridesUsed();
    } catch (...) {
        // Nothing half-built stays behind; none of it has woken, so no callbacks run.
        if (builder.Root()) scene.DestroyImmediate(builder.Root());
        // The deferral ends only after the tree is gone; ending it earlier would wake half-built
        // components.
        if (wake) scene.EndDeferAwake();
        throw;
    }
    if (wake) scene.EndDeferAwake();
    return builder.Root();
}

Scene& SceneFor(GameObject* parent) { return parent ? parent->GetScene() : Current<Scene>::Ref(); }

}  // namespace

GameObject* InstantiateIn(Scene& scene, const Prefab& prefab, GameObject* parent) {
    return Build(scene, prefab, parent, {}, true);
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    return InstantiateIn(SceneFor(parent), prefab, parent);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, GameObject* parent) {
    auto place = [&](GameObject& root) {
        root.GetTransform().SetPosition(position);
        root.GetTransform().SetRotation(rotation);
    };
    return Build(SceneFor(parent), prefab, parent, place, true);
}

GameObject* Instantiate(const PrefabPtr& prefab, GameObject* parent) {
    if (!prefab) throw InvalidOperationException("Can't instantiate an empty prefab");
    return Instantiate(*prefab, parent);
}

void CheckPrefab(const Prefab& prefab) {
    // Takes the tree with it at the end of the function, on an error too, so nothing needs to be
    // destroyed by hand.
    Scene scratch;
    GameObject* root = Build(scratch, prefab, nullptr, {}, false);
    if (!root) return;
    for (IDataCheck* check : root->GetComponentsInChildren<IDataCheck>(true)) {
        std::string missing = check->MissingPiece();
        if (missing.empty()) continue;
        // IDataCheck is no Component, so this casts across to the object's other base to learn
        // where it sits; when there is none, the root's name stands in.
        const auto* component = dynamic_cast<const Component*>(check);
        std::string where = component ? component->GetGameObject().Path() : root->Name();
        throw DataError(prefab.File() + ": " + where + ": " + missing);
    }
}

}  // namespace Engine
