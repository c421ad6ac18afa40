#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Prefab.h"
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// Loads prefab files of the data folder, checks them completely and keeps them by path.
//
// A file is one object node:
//   { "name": "Strip", "active": true, "position": [x, y, z], "rotation": [x, y, z] (Euler degrees)
//     or [x, y, z, w], "scale": [x, y, z] or s, "rect": { RectTransform fields } (UI objects),
//     "components": [{ "type": "Name", "enabled": true, ...fields }], "children": [nodes] }
// or a link to another file, with changes to the linked tree:
//   { "prefab": "prefabs/x.json", "name", "active", "position", "rotation", "scale", "rect",
//     "overrides": { "Type": { fields } }, "childOverrides": { "Child/Path": { "Type": { fields } } },
//     "components": [extra components], "children": [extra children] }
class PrefabLibrary {
public:
    PrefabLibrary(std::string dataDir, const ComponentRegistry& registry);

    // A prefab by its path inside the data folder ("levels/level1.json"). Throws DataError.
    PrefabPtr Load(std::string_view path);
    // The same for a path written in a data file at `from`: path and file errors name that place.
    PrefabPtr Load(std::string_view path, const DataSite& from);
    // A document that came from no file (tools, tests); `label` stands for the file in messages.
    // Its links load from the data folder. Not cached.
    PrefabPtr FromJson(const nlohmann::json& document, const std::string& label);

    // For data that passed the full check before (CheckedDataMemo): files load without their trial
    // build, the prefabs that component fields name load when first built, and deferred prefab
    // lists wait until asked. Set it before the first load.
    void TrustChecked(bool trusted) { _trusted = trusted; }
    bool TrustsChecked() const { return _trusted; }

    const std::string& DataDir() const { return _dataDir; }
    const ComponentRegistry& Registry() const { return _registry; }

private:
    PrefabPtr LoadNormalised(const std::string& path, const DataSite& from);
    PrefabPtr Finish(const nlohmann::json& document, const std::string& file);
    std::shared_ptr<Prefab> ParseNode(const nlohmann::json& j, const DataSite& site,
                                      const std::shared_ptr<Prefab::LinkTable>& links, const std::string& defaultName);
    void ParseComponents(Prefab& node, const nlohmann::json& list, const DataSite& site) const;
    static void ParseOverrides(Prefab& node, const nlohmann::json& j, const DataSite& site,
                               std::vector<std::string> path);

    std::string _dataDir;
    const ComponentRegistry& _registry;
    std::map<std::string, PrefabPtr, std::less<>> _cache;
    std::vector<std::string> _loading;  // files being loaded, outermost first: a repeat is a cycle
    bool _trusted = false;
};

}  // namespace Engine
