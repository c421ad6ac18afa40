#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// An immutable template of an object tree: what Instantiate copies into the scene. Loaded from
// JSON by PrefabLibrary (which checks everything up front) or made by PrefabBuilder in code.
// A node is either plain (its own transform values, components and children) or a link to
// another prefab, with field overrides for the linked tree and optional extra parts.
class Prefab {
public:
    struct ComponentData {
        std::string type;  // the registered name
        ComponentRegistry::Factory factory;
        nlohmann::json fields;  // a JSON object, without "type" and "enabled"
        bool enabled = true;
        DataSite site;  // the component's entry; field sites are below it
    };
    // Field values for components of `type` on the object at `path` (child names from the
    // linked prefab's root; empty = the root itself).
    struct Override {
        std::vector<std::string> path;
        std::string type;
        nlohmann::json fields;
        DataSite site;
    };

    const std::string& Name() const { return _name; }
    const std::string& File() const { return _site.file; }
    const DataSite& Site() const { return _site; }
    const std::optional<bool>& Active() const { return _active; }
    const std::optional<Vector3>& Position() const { return _position; }
    const std::optional<Quaternion>& Rotation() const { return _rotation; }
    const std::optional<Vector3>& Scale() const { return _scale; }
    // UI objects get a RectTransform; `RectFields()` holds its field values (may be null).
    bool IsUI() const { return _ui; }
    const nlohmann::json& RectFields() const { return _rect; }
    const std::vector<ComponentData>& Components() const { return _components; }
    const std::vector<std::shared_ptr<const Prefab>>& Children() const { return _children; }
    // Null for a plain node.
    const std::shared_ptr<const Prefab>& Link() const { return _link; }
    const std::vector<Override>& Overrides() const { return _overrides; }

    // The prefab that a prefab field of this node's file names ("prefabs/bullet.json").
    PrefabPtr LinkedPrefab(const std::string& path, const DataSite& at) const;

    // The file's own links, shared by all nodes of one file; filled while the file loads.
    struct LinkTable {
        std::map<std::string, PrefabPtr, std::less<>> resolved;
        PrefabLinkResolver loader;  // set only while loading
    };

private:
    friend class PrefabBuilder;
    friend class PrefabLibrary;

    std::string _name;
    DataSite _site;
    std::optional<bool> _active;
    std::optional<Vector3> _position;
    std::optional<Quaternion> _rotation;
    std::optional<Vector3> _scale;
    bool _ui = false;
    nlohmann::json _rect;
    std::vector<ComponentData> _components;
    std::vector<std::shared_ptr<const Prefab>> _children;
    std::shared_ptr<const Prefab> _link;
    std::vector<Override> _overrides;
    std::shared_ptr<LinkTable> _links;
};

// Builds prefabs in code (tests, generated content). Build() runs the same checks as loading.
class PrefabBuilder {
public:
    PrefabBuilder(const ComponentRegistry& registry, std::string name);

    PrefabBuilder& Active(bool active);
    PrefabBuilder& Position(const Vector3& position);
    PrefabBuilder& Rotation(const Quaternion& rotation);
    PrefabBuilder& Scale(const Vector3& scale);
    // Makes a UI object; `rect` holds RectTransform fields.
    PrefabBuilder& UI(nlohmann::json rect = nlohmann::json::object());
    // `fields` are the component's stored fields as a data file writes them.
    PrefabBuilder& Component(const std::string& type, nlohmann::json fields = nlohmann::json::object(),
                             bool enabled = true);
    PrefabBuilder& Child(const PrefabBuilder& child);
    // Makes this node a copy of `linked`; the name given here replaces the linked root's.
    PrefabBuilder& Link(PrefabPtr linked);
    PrefabBuilder& Override(const std::string& type, nlohmann::json fields);
    PrefabBuilder& Override(const std::string& childPath, const std::string& type, nlohmann::json fields);
    // A prefab that prefab fields of this tree may name by `path`.
    PrefabBuilder& KnownPrefab(const std::string& path, PrefabPtr prefab);

    // Throws DataError as a bad file would, naming the file "code:<root name>".
    PrefabPtr Build() const;

private:
    std::shared_ptr<Prefab> BuildNode(const DataSite& site, const std::shared_ptr<Prefab::LinkTable>& links) const;
    void CollectLinks(Prefab::LinkTable& table) const;

    const ComponentRegistry* _registry;
    std::string _name;
    std::optional<bool> _active;
    std::optional<Vector3> _position;
    std::optional<Quaternion> _rotation;
    std::optional<Vector3> _scale;
    bool _ui = false;
    nlohmann::json _rect;
    struct PendingComponent {
        std::string type;
        nlohmann::json fields;
        bool enabled;
    };
    std::vector<PendingComponent> _components;
    std::vector<PrefabBuilder> _children;
    PrefabPtr _link;
    std::vector<Prefab::Override> _overrides;
    std::map<std::string, PrefabPtr, std::less<>> _known;
};

}  // namespace Engine
