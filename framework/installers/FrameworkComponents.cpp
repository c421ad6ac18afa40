#include "framework/installers/FrameworkComponents.h"

#include "framework/installers/ConfigAssetsInstaller.h"

namespace Oskel {

void RegisterFrameworkComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ConfigAssetsInstaller>("ConfigAssetsInstaller");
}

}  // namespace Oskel
