/*
 * Turns JSON documents into Prefab trees and keeps those loaded by path in a cache. A load
 * normalises the path, answers from the cache if it can, and otherwise reads the file and hands it
 * to Finish, which parses the nodes and then runs the trial build unless _trusted is set. A
 * "prefab" link found while parsing calls Load again, so loading recurses from file to file, with
 * _loading as the stack of files in progress. Faults in the data end in DataSite::Fail at the
 * place where they were found.
 */
#include "platform/scene/PrefabLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/scene/Instantiate.h"

namespace Engine {

using nlohmann::json;

namespace {

// A key must be listed here as well as handled in ParseNode, or files using it are refused. The
// order is the one the error message shows.
const std::vector<std::string>& NodeKeys() {
    static const std::vector<std::string> keys{"name",   "active",    "position",      "rotation",
                                               "scale",  "rect",      "components",    "children",
                                               "prefab", "overrides", "childOverrides"};
    return keys;
}

// Only JSON library exceptions become a site error; anything else that a conversion throws passes
// through unchanged.
template <class T>
T Read(const json& j, const DataSite& at, const char* expected) {
    try {
        return j.get<T>();
    } catch (const json::exception&) {
        at.Fail(std::string("expected ") + expected + ", got " + DescribeJson(j));
    }
}

// Null means the key is absent. A key written as null is present, so "name": null reaches Read and
// fails there. The pointer goes into `object` and lives no longer than it.
const json* Key(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Stem(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

PrefabLibrary::PrefabLibrary(std::string dataDir, const ComponentRegistry& registry)
    : _dataDir(std::move(dataDir)), _registry(registry) {}

// A path given in code has no referring file, so errors name the path itself; the other overload
// blames the link's site.
PrefabPtr PrefabLibrary::Load(std::string_view path) {
    DataSite self{std::string(path), ""};
    return LoadNormalised(NormaliseDataPath(path, self), self);
}

PrefabPtr PrefabLibrary::Load(std::string_view path, const DataSite& from) {
    return LoadNormalised(NormaliseDataPath(path, from), from);
}

PrefabPtr PrefabLibrary::LoadNormalised(const std::string& path, const DataSite& from) {
    if (auto it = _cache.find(path); it != _cache.end()) return it->second;
    // A file enters the cache only once it is finished, so one still in progress must be caught
    // here, or the recursion would not end. With _loading at a, b, c, a request for b reports "b
    // -> c -> b"; a is left out as it is not part of the cycle.
    if (std::find(_loading.begin(), _loading.end(), path) != _loading.end()) {
        std::string chain;
        auto start = std::find(_loading.begin(), _loading.end(), path);
        for (auto it = start; it != _loading.end(); ++it) chain += *it + " -> ";
        from.Fail("expected no prefab cycle, got " + chain + path);
    }
    json document = ReadJsonFile(_dataDir, path, from);
    PrefabPtr prefab = Finish(document, path);
    _cache.emplace(path, prefab);
    return prefab;
}

// The result is not cached. The label stands in for the file name in error sites and cycle checks,
// and its stem is the root's default name.
PrefabPtr PrefabLibrary::FromJson(const json& document, const std::string& label) { return Finish(document, label); }

PrefabPtr PrefabLibrary::Finish(const json& document, const std::string& file) {
    _loading.push_back(file);
    // Pops on exceptions too; a path left behind by a failed load would make the next attempt look
    // like a cycle.
    struct Pop {
        std::vector<std::string>& list;
        ~Pop() { list.pop_back(); }
    } pop{_loading};

    auto links = std::make_shared<Prefab::LinkTable>();
    // Captures this, so the loader must not be called once the library is gone. Going through Load
    // gives component links the same cache and cycle check as node links.
    links->loader = [this](const std::string& path, const DataSite& at) { return Load(path, at); };
    std::shared_ptr<Prefab> root = ParseNode(document, DataSite{file, ""}, links, Stem(file));
    // Trusted data keeps its loader: the first build loads what component fields name.
    if (_trusted) return root;
    // The trial build loads the prefabs that component fields name, so the table is complete after it.
    CheckPrefab(*root);
    // All nodes of the file share this table, so this one reset leaves each of them with the
    // resolved entries only.
    links->loader = nullptr;
    return root;
}

std::shared_ptr<Prefab> PrefabLibrary::ParseNode(const json& j, const DataSite& site,
                                                 const std::shared_ptr<Prefab::LinkTable>& links,
                                                 const std::string& defaultName) {
    if (!j.is_object()) site.Fail("expected an object, got " + DescribeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(NodeKeys().begin(), NodeKeys().end(), it.key()) != NodeKeys().end()) continue;
        std::string known;
        for (auto& k : NodeKeys()) known += (known.empty() ? "" : ", ") + k;
        (site / it.key()).Fail("unknown key \"" + it.key() + "\" (known keys: " + known + ")");
    }

    auto node = std::make_shared<Prefab>();
    node->_site = site;
    node->_links = links;

    // The link is loaded before the name is read, because a node without its own name takes the
    // linked root's.
    if (const json* link = Key(j, "prefab")) {
        DataSite at = site / "prefab";
        node->_link = Load(Read<std::string>(*link, at, "a prefab file path"), at);
    } else {
        for (const char* key : {"overrides", "childOverrides"})
            if (Key(j, key)) (site / key).Fail("expected a \"prefab\" link beside the overrides");
    }

    if (const json* name = Key(j, "name"))
        node->_name = Read<std::string>(*name, site / "name", "a string");
    else
        node->_name = node->_link ? node->_link->Name() : defaultName;
    if (const json* active = Key(j, "active")) node->_active = Read<bool>(*active, site / "active", "true or false");
    if (const json* p = Key(j, "position")) node->_position = Read<Vector3>(*p, site / "position", "[x, y, z]");
    if (const json* r = Key(j, "rotation"))
        node->_rotation =
            Read<Quaternion>(*r, site / "rotation", "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    if (const json* s = Key(j, "scale")) {
        // The type is already known to be a number, so get cannot throw here and needs no Read.
        if (s->is_number())
            node->_scale = Vector3(s->get<float>());
        else
            node->_scale = Read<Vector3>(*s, site / "scale", "[x, y, z] or a number");
    }
    if (const json* rect = Key(j, "rect")) {
        if (!rect->is_object())
            (site / "rect").Fail("expected an object of RectTransform fields, got " + DescribeJson(*rect));
        if (node->_link) {
            // On a link the rect only changes the linked root's RectTransform fields.
            node->_overrides.push_back({{}, "RectTransform", *rect, site / "rect"});
        } else {
            node->_ui = true;
            node->_rect = *rect;
        }
    }
    if (const json* list = Key(j, "components")) ParseComponents(*node, *list, site / "components");
    if (const json* children = Key(j, "children")) {
        DataSite at = site / "children";
        if (!children->is_array()) at.Fail("expected a list of objects, got " + DescribeJson(*children));
        for (size_t i = 0; i < children->size(); ++i)
            node->_children.push_back(ParseNode((*children)[i], at / i, links, "GameObject"));
    }
    // Overrides are stored in a fixed order: rect, overrides, childOverrides. Within one JSON
    // object the keys come sorted by name, not in file order.
    if (const json* o = Key(j, "overrides")) ParseOverrides(*node, *o, site / "overrides", {});
    if (const json* c = Key(j, "childOverrides")) {
        DataSite at = site / "childOverrides";
        if (!c->is_object()) at.Fail("expected an object of child paths, got " + DescribeJson(*c));
        for (auto it = c->begin(); it != c->end(); ++it) {
            std::vector<std::string> path;
            std::string text = it.key();
            size_t start = 0;
            // Empty and "." parts are dropped: "Body//Arm/" gives Body, Arm, and "" gives an empty
            // path, the linked root itself. min turns a failed find into the end of the text, so
            // the last part is taken too and start then passes size, ending the loop.
            while (start <= text.size()) {
                size_t slash = std::min(text.find('/', start), text.size());
                std::string part = text.substr(start, slash - start);
                if (!part.empty() && part != ".") path.push_back(part);
                start = slash + 1;
            }
            ParseOverrides(*node, it.value(), at / it.key(), path);
        }
    }
    return node;
}

void PrefabLibrary::ParseComponents(Prefab& node, const json& list, const DataSite& site) const {
    if (!list.is_array()) site.Fail("expected a list of components, got " + DescribeJson(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        DataSite at = site / i;
        if (!entry.is_object()) at.Fail("expected a component object, got " + DescribeJson(entry));
        const json* type = Key(entry, "type");
        if (!type) at.Fail("expected a \"type\" key naming the component");
        std::string name = Read<std::string>(*type, at / "type", "a component type name");
        const ComponentRegistry::Factory* factory = _registry.FindFactory(name);
        if (!factory) (at / "type").Fail("unknown component type \"" + name + "\"");
        bool enabled = true;
        if (const json* e = Key(entry, "enabled")) enabled = Read<bool>(*e, at / "enabled", "true or false");
        // Works on a copy without the two keys that are not fields: {"type": "Spin", "enabled":
        // false, "speed": 3} leaves {"speed": 3}. The site stays that of the whole entry, so field
        // errors still point into the file.
        json fields = entry;
        fields.erase("type");
        fields.erase("enabled");
        node._components.push_back({name, *factory, std::move(fields), enabled, at});
    }
}

// Checks only the shape; neither the type name nor the path is looked up here. Each type gets its
// own entry with a copy of the path, and an empty object adds none.
void PrefabLibrary::ParseOverrides(Prefab& node, const json& j, const DataSite& site, std::vector<std::string> path) {
    if (!j.is_object()) site.Fail("expected an object of component types, got " + DescribeJson(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        DataSite at = site / it.key();
        if (!it.value().is_object()) at.Fail("expected an object of fields, got " + DescribeJson(it.value()));
        node._overrides.push_back({path, it.key(), it.value(), at});
    }
}

}  // namespace Engine
