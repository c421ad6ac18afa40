#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Engine {

class PrefabLibrary;

// The configuration assets of the data folder. A file holds one asset:
//   { "type": "LevelRewardsConfig", "name": "optional, else the file name", ...fields }
// Prefab fields load through `prefabs` (without one they are an error).
class AssetLibrary {
public:
    AssetLibrary(std::string dataDir, const AssetRegistry& registry, PrefabLibrary* prefabs = nullptr);

    // Every *.json file of `folder` in name order. All or nothing: a bad file adds none. Throws DataError.
    void LoadFolder(std::string_view folder = "config");
    // One file by its path inside the data folder; loading a file twice gives the same asset.
    Asset& Load(std::string_view path);
    // An asset from a document that came from no file (tools, the fuzzer); `label` stands for the
    // file in messages. Not added to the library. Throws DataError.
    std::unique_ptr<Asset> FromJson(const nlohmann::json& document, const std::string& label) const;

    // The first asset of type T (or derived). Get throws InvalidOperationException when none is loaded.
    template <class T>
    T* Find() const {
        for (auto& a : _assets)
            if (auto* t = dynamic_cast<T*>(a.asset.get())) return t;
        return nullptr;
    }
    template <class T>
    T& Get() const {
        if (T* t = Find<T>()) return *t;
        throw InvalidOperationException("No configuration asset of type " + ShortTypeName(typeid(T)) + " is loaded");
    }
    std::vector<Asset*> All() const;

private:
    struct Entry {
        std::string file;  // "" for assets added in code
        std::unique_ptr<Asset> asset;
    };
    std::unique_ptr<Asset> Read(const std::string& file);

    std::string _dataDir;
    const AssetRegistry& _registry;
    PrefabLibrary* _prefabs;
    std::vector<Entry> _assets;
};

}  // namespace Engine
