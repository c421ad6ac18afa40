#pragma once
#include <string>
#include <vector>

#include "framework/installers/Installer.h"
#include "platform/scene/Component.h"

namespace Engine {
class AssetLibrary;
}

namespace Oskel {

// Binds the designer's configuration assets, in list order, each under its own run-time class.
// The list names asset files of the data folder ("config/levels.json").
class ConfigAssetsInstaller : public Engine::Component, public IInstaller {
public:
    std::vector<std::string> _scriptables;

    void InstallBindings(Engine::DI::Container& container) override;

    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Oskel
