/*
 * Reads a list of configuration paths from scene data, then loads each asset and has it bind
 * itself into the container. Fields fills _scriptables and has to run before InstallBindings,
 * which walks that list in order and takes the asset library from Current.
 */
#include "framework/installers/ConfigAssetsInstaller.h"

#include "platform/scene/Fields.h"

#include <filesystem>

#include "platform/scene/JsonFields.h"

#include "framework/installers/ConfigAsset.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Oskel {

void ConfigAssetsInstaller::InstallBindings(Engine::DI::Container& container) {
    auto& library = Engine::Current<Engine::AssetLibrary>::Ref();
    for (const std::string& name : _scriptables) {
        Engine::Asset& asset = library.Load(name);
        // A cross-cast: Engine::Asset and IConfigAsset are unrelated bases that meet in
        // ConfigAsset, so an asset class without IConfigAsset gives null here.
        auto* bindable = dynamic_cast<IConfigAsset*>(&asset);
        if (!bindable)
            throw Engine::InvalidOperationException("Configuration asset " + name + " (" +
                                                    Engine::ShortTypeName(typeid(asset)) + ") cannot be bound");
        bindable->BindTo(container);
    }
}

void ConfigAssetsInstaller::Fields(Engine::FieldVisitor& v) {
    // Each entry is checked as it is read, so that a bad one is reported at its place in the scene
    // file rather than by the name it gives when the asset is loaded.
    v.Value(
        "_scriptables",
        [this](const nlohmann::json& j) {
            if (!j.is_array())
                throw nlohmann::json::type_error::create(302, "expected a list of configuration file paths", &j);
            // Entries gather in a local list, so an exception part-way leaves _scriptables as it
            // was.
            std::vector<std::string> paths;
            for (size_t i = 0; i < j.size(); ++i) {
                const Engine::DataSite at = Engine::DataSite{} / i;
                if (!j[i].is_string()) at.Fail("expected a configuration file path, got " + Engine::DescribeJson(j[i]));
                std::string path = Engine::NormaliseDataPath(j[i].get_ref<const std::string&>(), at);
                // Compares the extension exactly, on the normalised path: "config/levels" has an
                // empty extension and does not pass.
                if (std::filesystem::path(path).extension() != ".json")
                    at.Fail("expected a configuration file (.json), got " + Engine::DescribeJson(j[i]));
                paths.push_back(std::move(path));
            }
            _scriptables = std::move(paths);
        },
        [this] { return nlohmann::json(_scriptables); });
}

}  // namespace Oskel
