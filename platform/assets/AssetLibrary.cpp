/*
 * Turns JSON configuration files into Asset objects and keeps the loaded ones, keyed by normalised
 * path. Load and LoadFolder first look for an entry under that path, and otherwise go through
 * Read, which parses the file and hands the document to FromJson. FromJson works only on a fresh
 * object and leaves the library unchanged, so callers append finished assets and a failure part
 * way leaves no half-filled entry.
 */
#include "platform/assets/AssetLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/scene/DataCheck.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/PrefabLibrary.h"

namespace Engine {

using nlohmann::json;

AssetLibrary::AssetLibrary(std::string dataDir, const AssetRegistry& registry, PrefabLibrary* prefabs)
    : _dataDir(std::move(dataDir)), _registry(registry), _prefabs(prefabs) {}

std::unique_ptr<Asset> AssetLibrary::Read(const std::string& file) {
    return FromJson(ReadJsonFile(_dataDir, file, DataSite{file, ""}), file);
}

// The checks rely on Fail throwing: each step uses what the one before it established, such as
// `type` pointing at a string.
std::unique_ptr<Asset> AssetLibrary::FromJson(const json& document, const std::string& file) const {
    DataSite site{file, ""};
    if (!document.is_object()) site.Fail("expected an object, got " + DescribeJson(document));
    auto type = document.find("type");
    if (type == document.end()) site.Fail("expected a \"type\" key naming the asset class");
    if (!type->is_string()) (site / "type").Fail("expected an asset type name, got " + DescribeJson(*type));
    std::unique_ptr<Asset> asset = _registry.Create(type->get<std::string>());
    if (!asset) (site / "type").Fail("unknown asset type \"" + type->get<std::string>() + "\"");

    // Only the last extension goes: "config/shop.v2.json" becomes "shop.v2".
    std::string name = std::filesystem::path(file).stem().string();
    if (auto n = document.find("name"); n != document.end()) {
        if (!n->is_string()) (site / "name").Fail("expected a string, got " + DescribeJson(*n));
        name = n->get<std::string>();
    }
    asset->SetName(name);

    JsonFieldLayer layer{&document, site, nullptr};
    if (_prefabs) {
        // Stays unset without a prefab library. The pointer is copied into the closure, so the
        // closure does not depend on this AssetLibrary.
        layer.links = [prefabs = _prefabs](const std::string& path, const DataSite& at) {
            return prefabs->Load(path, at);
        };
        layer.deferLinks = _prefabs->TrustsChecked();
    }
    JsonFieldReader::Options options;
    options.allowReferences = false;
    // Both keys were consumed above and are not fields of the asset, so the reader is told to pass
    // over them.
    options.ignore = {"type", "name"};
    JsonFieldReader({layer}, options).ReadInto(*asset);
    // Runs after ReadInto because it judges the filled object. Asset classes that do not implement
    // IDataCheck skip it.
    if (auto* check = dynamic_cast<IDataCheck*>(asset.get()))
        if (std::string missing = check->MissingPiece(); !missing.empty()) site.Fail(missing);
    return asset;
}

void AssetLibrary::LoadFolder(std::string_view folder) {
    DataSite self{std::string(folder), ""};
    std::string dir = NormaliseDataPath(folder, self);
    // With an error code, a missing folder gives false instead of a filesystem exception, so it is
    // reported through Fail like other data errors.
    std::error_code ec;
    std::filesystem::path full = std::filesystem::path(_dataDir) / dir;
    if (!std::filesystem::is_directory(full, ec)) self.Fail("expected a folder of configuration files, found none");
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(full, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(dir + "/" + entry.path().filename().string());
    // Directory order is unspecified; sorting keeps load order, and so which asset Find returns
    // first, the same everywhere. The order is by character: "level10.json" comes before
    // "level2.json".
    std::sort(files.begin(), files.end());

    // New assets wait here until every file has been read; a throw from Read then leaves _assets
    // as it was. Files loaded earlier keep their object and their place.
    std::vector<Entry> loaded;
    for (auto& file : files) {
        bool known = std::any_of(_assets.begin(), _assets.end(), [&](const Entry& e) { return e.file == file; });
        if (!known) loaded.push_back({file, Read(file)});
    }
    for (auto& e : loaded) _assets.push_back(std::move(e));
}

Asset& AssetLibrary::Load(std::string_view path) {
    DataSite self{std::string(path), ""};
    std::string file = NormaliseDataPath(path, self);
    for (auto& e : _assets)
        if (e.file == file) return *e.asset;
    // Read finishes before the entry is added, so a failure adds nothing. The returned reference
    // survives later growth of the vector, since the asset itself sits on the heap.
    _assets.push_back({file, Read(file)});
    return *_assets.back().asset;
}

// In load order; the library still owns the assets.
std::vector<Asset*> AssetLibrary::All() const {
    std::vector<Asset*> out;
    for (auto& e : _assets) out.push_back(e.asset.get());
    return out;
}

}  // namespace Engine
