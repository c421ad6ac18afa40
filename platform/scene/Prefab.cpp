/*
 * Collects a description of an object tree through chained calls and turns it into immutable
 * Prefab nodes. The setters only store values; Build first gathers the known prefabs of the whole
 * builder tree into one link table, then BuildNode copies each builder into a node that shares
 * this table, and CheckPrefab runs last on the finished root. LinkedPrefab later answers path
 * lookups from the same table, and asks a loader only while one is set.
 */
#include "platform/scene/Prefab.h"

#include "platform/scene/Instantiate.h"

namespace Engine {

PrefabPtr Prefab::LinkedPrefab(const std::string& path, const DataSite& at) const {
    // A node that was not made by a builder or a library has no table, so there is nothing to look
    // the path up in.
    if (!_links) at.Fail("expected no prefab link here, got \"" + path + "\"");
    if (auto it = _links->resolved.find(path); it != _links->resolved.end()) return it->second;
    // After loading the table is complete: a path that was never seen is a fault of the caller.
    if (!_links->loader) at.Fail("expected a prefab known to this file, got \"" + path + "\"");
    // The result is stored under the path as written, so the next lookup skips the loader. If the
    // loader throws, the table stays unchanged.
    PrefabPtr loaded = _links->loader(path, at);
    _links->resolved.emplace(path, loaded);
    return loaded;
}

PrefabBuilder::PrefabBuilder(const ComponentRegistry& registry, std::string name)
    : _registry(&registry), _name(std::move(name)) {}

PrefabBuilder& PrefabBuilder::Active(bool active) {
    _active = active;
    return *this;
}
PrefabBuilder& PrefabBuilder::Position(const Vector3& position) {
    _position = position;
    return *this;
}
PrefabBuilder& PrefabBuilder::Rotation(const Quaternion& rotation) {
    _rotation = rotation;
    return *this;
}
PrefabBuilder& PrefabBuilder::Scale(const Vector3& scale) {
    _scale = scale;
    return *this;
}
PrefabBuilder& PrefabBuilder::UI(nlohmann::json rect) {
    _ui = true;
    _rect = std::move(rect);
    return *this;
}
PrefabBuilder& PrefabBuilder::Component(const std::string& type, nlohmann::json fields, bool enabled) {
    _components.push_back({type, std::move(fields), enabled});
    return *this;
}
// The child is copied with everything set so far, including its known prefabs. Changes made to the
// original builder afterwards do not reach this tree.
PrefabBuilder& PrefabBuilder::Child(const PrefabBuilder& child) {
    _children.push_back(child);
    return *this;
}
PrefabBuilder& PrefabBuilder::Link(PrefabPtr linked) {
    _link = std::move(linked);
    return *this;
}
PrefabBuilder& PrefabBuilder::Override(const std::string& type, nlohmann::json fields) {
    return Override("", type, std::move(fields));
}
PrefabBuilder& PrefabBuilder::Override(const std::string& childPath, const std::string& type, nlohmann::json fields) {
    Prefab::Override o;
    size_t start = 0;
    // Empty parts and "." are skipped: "Left//Arm/./Hand" gives Left, Arm, Hand, and "" gives an
    // empty path, which means the linked root itself.
    while (start <= childPath.size()) {
        size_t slash = childPath.find('/', start);
        if (slash == std::string::npos) slash = childPath.size();
        std::string part = childPath.substr(start, slash - start);
        if (!part.empty() && part != ".") o.path.push_back(part);
        start = slash + 1;
    }
    o.type = type;
    o.fields = std::move(fields);
    _overrides.push_back(std::move(o));
    return *this;
}
PrefabBuilder& PrefabBuilder::KnownPrefab(const std::string& path, PrefabPtr prefab) {
    _known[path] = std::move(prefab);
    return *this;
}

void PrefabBuilder::CollectLinks(Prefab::LinkTable& table) const {
    // Assignment replaces earlier entries. When a child registers the same path as its parent, the
    // child's prefab wins for the whole tree, and among siblings the later one wins.
    for (auto& [path, prefab] : _known) table.resolved[path] = prefab;
    for (auto& child : _children) child.CollectLinks(table);
}

std::shared_ptr<Prefab> PrefabBuilder::BuildNode(const DataSite& site,
                                                 const std::shared_ptr<Prefab::LinkTable>& links) const {
    auto node = std::make_shared<Prefab>();
    node->_name = _name;
    node->_site = site;
    node->_links = links;
    node->_active = _active;
    node->_position = _position;
    node->_rotation = _rotation;
    node->_scale = _scale;
    node->_link = _link;
    for (size_t i = 0; i < _components.size(); ++i) {
        const auto& c = _components[i];
        DataSite at = site / "components" / i;
        const ComponentRegistry::Factory* factory = _registry->FindFactory(c.type);
        if (!factory) (at / "type").Fail("unknown component type \"" + c.type + "\"");
        if (!c.fields.is_object()) at.Fail("expected an object of fields, got " + DescribeJson(c.fields));
        node->_components.push_back({c.type, *factory, c.fields, c.enabled, at});
    }
    // Each override is copied because its site is known only now, and the builder must stay
    // unchanged so that Build can run again. The path parts are joined back for the message: Left
    // and Arm become "Left/Arm" below "childOverrides".
    for (auto o : _overrides) {
        std::string path;
        for (auto& part : o.path) path += (path.empty() ? "" : "/") + part;
        o.site = path.empty() ? site / "overrides" / o.type : site / "childOverrides" / path / o.type;
        node->_overrides.push_back(std::move(o));
    }
    if (_ui && _link) {
        // On a link the rect only changes the linked root's RectTransform fields.
        node->_overrides.push_back({{}, "RectTransform", _rect, site / "rect"});
    } else if (_ui) {
        node->_ui = true;
        node->_rect = _rect;
    }
    for (size_t i = 0; i < _children.size(); ++i)
        node->_children.push_back(_children[i].BuildNode(site / "children" / i, links));
    return node;
}

PrefabPtr PrefabBuilder::Build() const {
    // This table gets no loader, so a prefab field naming a path that was not given to KnownPrefab
    // makes LinkedPrefab fail.
    auto links = std::make_shared<Prefab::LinkTable>();
    CollectLinks(*links);
    std::shared_ptr<Prefab> root = BuildNode(DataSite{"code:" + _name, ""}, links);
    CheckPrefab(*root);
    return root;
}

}  // namespace Engine
